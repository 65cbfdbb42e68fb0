#!/usr/bin/python3
"""Walks the chunks of a RIFF, RF64 or BW64 file on its own (no code shared with the
program) and prints a JSON report: the chunk tree, the ds64 values, the cue points and
labels, and a list of problems (sizes that do not add up, missing or non-zero pad bytes,
chunks running past their parent, bad ids). An empty "problems" list means a sound file."""

import json
import string
import struct
import sys

ID_CHARS = set((string.ascii_letters + string.digits + " ").encode())


def walk(data, start, end, problems, ds64, depth):
    chunks = []
    pos = start
    while pos < end:
        if end - pos < 8:
            problems.append("%d stray bytes at %d" % (end - pos, pos))
            break
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        name = cid.decode("latin-1")
        if not all(c in ID_CHARS for c in cid):
            problems.append("bad id %r at %d" % (name, pos))
            break
        if name == "data" and size == 0xFFFFFFFF and ds64 is not None:
            size = ds64["dataSize"]
        body = pos + 8
        padded = size + (size & 1)
        chunk = {"id": name, "offset": pos, "size": size}
        if body + size > end:
            problems.append("chunk %r at %d runs past its parent (%d > %d)" % (name, pos, body + size, end))
            chunks.append(chunk)
            break
        if size & 1:
            if body + size >= end:
                problems.append("chunk %r at %d has no pad byte" % (name, pos))
            elif data[body + size] != 0:
                problems.append("pad byte of %r at %d is not zero" % (name, pos))
        if name == "LIST" and size >= 4:
            chunk["list"] = data[body:body + 4].decode("latin-1")
            chunk["children"] = walk(data, body + 4, body + size, problems, ds64, depth + 1)
        elif name == "labl" and size >= 4:
            chunk["cueId"] = struct.unpack_from("<I", data, body)[0]
            raw = data[body + 4:body + size]
            chunk["text"] = raw.split(b"\0")[0].decode("latin-1")
            chunk["hex"] = raw.hex()
        elif name == "cue " and size >= 4:
            count = struct.unpack_from("<I", data, body)[0]
            if 4 + 24 * count != size:
                problems.append("cue chunk of %d bytes holds %d points" % (size, count))
            points = []
            for i in range(min(count, (size - 4) // 24)):
                ident, position, fcc, cstart, bstart, offset = struct.unpack_from("<II4sIII", data, body + 4 + 24 * i)
                points.append({"id": ident, "position": position, "chunk": fcc.decode("latin-1"), "offset": offset})
            chunk["points"] = points
        chunks.append(chunk)
        pos = body + padded
    if pos > end and not problems:
        problems.append("last chunk's pad byte passes the parent's end")
    return chunks


def main():
    data = open(sys.argv[1], "rb").read()
    problems = []
    report = {"fileSize": len(data), "problems": problems}
    if len(data) < 12:
        problems.append("shorter than a RIFF header")
        print(json.dumps(report))
        return
    form = data[0:4].decode("latin-1")
    report["form"] = form
    report["type"] = data[8:12].decode("latin-1")
    header_size = struct.unpack_from("<I", data, 4)[0]
    report["riffSize"] = header_size
    ds64 = None
    if form == "RIFF":
        if header_size != len(data) - 8:
            problems.append("RIFF size %d, file holds %d" % (header_size, len(data) - 8))
    elif form in ("RF64", "BW64"):
        if header_size != 0xFFFFFFFF:
            problems.append("%s header size is %d, not 0xFFFFFFFF" % (form, header_size))
        if data[12:16] != b"ds64":
            problems.append("ds64 is not the first chunk")
        else:
            riff64, data64, samples64 = struct.unpack_from("<QQQ", data, 20)
            table = struct.unpack_from("<I", data, 44)[0]
            ds64 = {"riffSize": riff64, "dataSize": data64, "sampleCount": samples64, "tableLength": table}
            report["ds64"] = ds64
            if riff64 != len(data) - 8:
                problems.append("ds64 RIFF size %d, file holds %d" % (riff64, len(data) - 8))
    else:
        problems.append("not a RIFF file: %r" % form)
        print(json.dumps(report))
        return
    report["chunks"] = walk(data, 12, len(data), problems, ds64, 0)
    if ds64 is not None:
        for c in report["chunks"]:
            if c["id"] == "data":
                raw = struct.unpack_from("<I", data, c["offset"] + 4)[0]
                if raw != 0xFFFFFFFF:
                    problems.append("RF64 data size field is %d, not 0xFFFFFFFF" % raw)
    print(json.dumps(report))


if __name__ == "__main__":
    main()
