#pragma once

// The small family records of a session slot, of any type, each made when it is first asked
// for. A slot holds a device of one family, so it holds the record of that family alone;
// the record types are declared with their families (beside the device class they mirror),
// and the slot names none of them. A record type says which device class it belongs to
// (`static constexpr uint32_t deviceClass`); the session's look-ups use that to hand out a
// slot's record only for a device of that class.
//
// Like FamilyRecord: once made, a record stays for the life of the slot (pages and device
// objects may still hold connections to it), and a move moves each record made by the
// record move rule, leaving the source's records in place, moved from.
//
// Message thread only, like the session that owns the slots.

#include "sync/Property.h"
#include "sync/ThreadChecks.h"

#include <memory>
#include <utility>
#include <vector>

class FamilyRecords
{
public:
    FamilyRecords() = default;

    /** Moves each of the other's records made by the record move rule. */
    FamilyRecords (FamilyRecords&& other) noexcept
        : refusing (other.refusing)
    {
        records.reserve (other.records.size());
        for (auto& held : other.records)
            records.push_back (held->moveOut());
    }

    FamilyRecords (const FamilyRecords&) = delete;
    FamilyRecords& operator= (const FamilyRecords&) = delete;
    FamilyRecords& operator= (FamilyRecords&&) = delete;

    /** Returns the record of this type, made with its defaults on first use. */
    template <typename Record>
    Record& get()
    {
        if (auto* made = find<Record>())
            return *made;
        CORVANE_ASSERT_MESSAGE_THREAD();
        auto held = std::make_unique<Held<Record>>();
        auto& record = held->record;
        if (refusing)
            refuseStoresWithin (&record, sizeof (Record));
        records.push_back (std::move (held));
        return record;
    }

    /** Returns the record of this type if it was made, nullptr otherwise; never makes it. */
    template <typename Record>
    Record* find() noexcept
    {
        for (auto& held : records)
            if (auto* typed = dynamic_cast<Held<Record>*> (held.get()))
                return &typed->record;
        return nullptr;
    }

    /** Makes the properties of every record made from now on refuse their stores (the
        records of the session's default slot, which stand in for a missing device). */
    void refuseStoresInRecordsMade() noexcept { refusing = true; }

private:
    struct AnyHeld
    {
        virtual ~AnyHeld() = default;
        /** Returns a new holder with this record moved into it. */
        virtual std::unique_ptr<AnyHeld> moveOut() = 0;
    };

    template <typename Record>
    struct Held final : AnyHeld
    {
        Held() = default;
        explicit Held (Record&& from)
            : record (std::move (from))
        {
        }
        std::unique_ptr<AnyHeld> moveOut() override { return std::make_unique<Held> (std::move (record)); }

        Record record;
    };

    std::vector<std::unique_ptr<AnyHeld>> records;
    bool refusing = false;
};
