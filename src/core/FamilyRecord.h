#pragma once

// One family's record in a session slot, made when it is first asked for. A slot holds a
// device of one family; the records of the others (a switcher's model is over 100 KB) were
// most of what 32 slots cost while nothing used them.
//
// Once made, a record stays for the life of the slot, also after its device left: pages
// and device objects hold connections to its properties and references to them, and drop
// them when they rebind, which may come later than the slot's emptying. So a record is
// never freed under a listener. Today's values carry over to the slot's next device of the
// same family, as they always have.
//
// Message thread only, like the session that owns the slots.

#include "sync/ThreadChecks.h"

#include <memory>
#include <utility>

template <typename Record>
class FamilyRecord
{
public:
    FamilyRecord() = default;

    /** Moves the other's record by the record move rule; a record not made yet stays so. */
    FamilyRecord (FamilyRecord&& other) noexcept
        : record (other.record != nullptr ? std::make_unique<Record> (std::move (*other.record)) : nullptr)
    {
    }

    FamilyRecord (const FamilyRecord&) = delete;
    FamilyRecord& operator= (const FamilyRecord&) = delete;
    FamilyRecord& operator= (FamilyRecord&&) = delete;

    /** Returns the record, made with its defaults on first use. */
    Record& get() { return make(); }
    /** Returns the record, made with its defaults on first use (a reader and a later
        writer see one record). */
    const Record& get() const { return make(); }

    /** Returns the record if it was made, nullptr otherwise; never makes it. */
    Record* find() noexcept { return record.get(); }
    /** Returns the record if it was made, nullptr otherwise; never makes it. */
    const Record* find() const noexcept { return record.get(); }

    Record& operator*() { return make(); }
    const Record& operator*() const { return make(); }
    Record* operator->() { return &make(); }
    const Record* operator->() const { return &make(); }

private:
    Record& make() const
    {
        if (record == nullptr)
        {
            CORVANE_ASSERT_MESSAGE_THREAD();
            record = std::make_unique<Record>();
        }
        return *record;
    }

    mutable std::unique_ptr<Record> record;
};
