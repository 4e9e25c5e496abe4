// Reading side of the save codec (see player_codec.h). Every member is checked for its kind and
// range before it is used; the first problem stops the decode and names the member.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "persistence/json_tree.h"
#include "persistence/player_codec.h"

namespace cv {
namespace {

// Where in the document a value sits, kept as a chain on the stack and spelled out only when
// something is wrong with it.
struct Where {
    // A root place has neither parent nor key. Links are plain pointers, so a Where must not
    // outlive the one it was made from; the readers keep each parent in a local or parameter while
    // its children are in use.
    const Where* parent = nullptr;
    const char* key = nullptr;  // a member name, or none for an array element
    std::size_t index = 0;

    Where Member(const char* name) const { return Where{this, name, 0}; }
    Where Element(std::size_t i) const { return Where{this, nullptr, i}; }

    // Builds the path from the root down by recursion. For the level of the first location, the
    // root gives "", the member step gives "Locations", the element step "Locations[0]" and the
    // last step "Locations[0].Level".
    std::string Text() const {
        if (!parent) return key ? key : "";
        std::string head = parent->Text();
        if (!key) return head + "[" + std::to_string(index) + "]";
        // No dot is put in front of a top-level name, since the root's text is empty.
        return head.empty() ? std::string(key) : head + "." + key;
    }
};

// A type of its own, so that DecodePlayer can tell a message that already names its member from
// other exceptions.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ends the whole decode by throwing. The noreturn mark lets ToInt finish on a call to this without
// a return value.
[[noreturn]] void Fail(const Where& where, const std::string& what) {
    const std::string place = where.Text();
    throw DecodeError(place.empty() ? what : place + ": " + what);
}

using Json = JsonTree::Ref;
using Kind = JsonTree::Kind;

// Integer, Unsigned and Float all fall to the default, so a message never depends on how the
// parser classed a number.
const char* KindName(const Json& j) {
    switch (j.Kind()) {
        case Kind::Null:
            return "null";
        case Kind::Object:
            return "an object";
        case Kind::Array:
            return "an array";
        case Kind::String:
            return "a string";
        case Kind::Bool:
            return "true or false";
        default:
            return "a number";
    }
}

// The member, or none when it is absent or null (both leave the field as constructed).
std::optional<Json> Find(const Json& object, const char* key) {
    // Ref has no default constructor, so a copy of the object stands in until the lookup
    // overwrites it; it is not returned when the lookup fails.
    Json found = object;
    if (!object.Find(key, found) || found.IsNull()) return std::nullopt;
    return found;
}

// Unlike Find above, this is true for a member that is present but null. The string readers need
// that difference, because null empties a string while absence keeps the constructor's value.
bool Contains(const Json& object, const char* key) {
    Json found = object;
    return object.Find(key, found);
}

// Converts any of the three number kinds to Int, or fails. The parser's kind says which stored
// value to read, and each kind has its own range check before the cast, so nothing wraps or gets
// cut off.
template <typename Int>
Int ToInt(const Json& j, const Where& where) {
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    if (j.Kind() == Kind::Unsigned) {
        const auto v = j.Unsigned();
        // Compared as unsigned, so values above the signed 64-bit range are caught as well. For a
        // 32-bit field 2147483647 passes and 2147483648 fails.
        if (v > static_cast<std::uint64_t>(hi))
            Fail(where, "the number " + std::to_string(v) + " is too large");
        return static_cast<Int>(v);
    }
    if (j.Kind() == Kind::Integer) {
        const auto v = j.Integer();
        if (v < static_cast<std::int64_t>(lo) || v > static_cast<std::int64_t>(hi)) {
            Fail(where, "the number " + std::to_string(v) + " is out of range");
        }
        return static_cast<Int>(v);
    }
    if (j.Kind() == Kind::Float) {
        // A whole number written with a fraction part ("3.0") is still that number.
        const double v = j.Number();
        // Infinity equals its own floor, so the whole-number test alone would let it through; the
        // finite test is what stops it.
        if (!std::isfinite(v) || v != std::floor(v)) Fail(where, "expected a whole number");
        // The lower limit and its negation are powers of two, so both are exact in a double; a
        // whole number below the negation fits.
        if (v < static_cast<double>(lo) || v >= -static_cast<double>(lo))
            Fail(where, "the number is out of range");
        // The range check has to come first, because casting a double that does not fit an integer
        // is undefined. For 32 bits the bounds are -2147483648 and 2147483648, the upper one
        // excluded. Comparing with the maximum itself would not do for 64 bits: as a double it
        // rounds up to 2^63, which would then pass.
        return static_cast<Int>(static_cast<std::int64_t>(v));
    }
    Fail(where, std::string("expected a whole number, found ") + KindName(j));
}

// Which Read overload runs is chosen by the type of the field, and with it the JSON kinds
// accepted. Changing a field's type in a record therefore changes which saves can be read.
void Read(const Json& object, const Where& at, const char* key, std::string& out) {
    const auto j = Find(object, key);
    if (!j) {
        // null is how other writers spell a string that is none; it reads as "".
        if (Contains(object, key)) out.clear();
        return;
    }
    if (!j->IsString()) Fail(at.Member(key), std::string("expected a string, found ") + KindName(*j));
    out = j->Text();
}

void Read(const Json& object, const Where& at, const char* key, std::optional<std::string>& out) {
    const auto j = Find(object, key);
    if (!j) {
        // Null gives an optional that holds "", not an empty optional. The encoder writes an empty
        // optional as "", so that comes back holding "" too; only an absent member leaves the
        // field as constructed.
        if (Contains(object, key)) out = std::string();
        return;
    }
    if (!j->IsString()) Fail(at.Member(key), std::string("expected a string, found ") + KindName(*j));
    out = j->Text();
}

// Only true and false are taken; 0 and 1 are refused as numbers. Null counts as absent here,
// unlike for strings.
void Read(const Json& object, const Where& at, const char* key, bool& out) {
    const auto j = Find(object, key);
    if (!j) return;
    if (!j->IsBool()) Fail(at.Member(key), std::string("expected true or false, found ") + KindName(*j));
    out = j->Bool();
}

void Read(const Json& object, const Where& at, const char* key, std::int32_t& out) {
    // The field is assigned only once ToInt has returned, so a bad number leaves it untouched.
    if (const auto j = Find(object, key)) out = ToInt<std::int32_t>(*j, at.Member(key));
}

void Read(const Json& object, const Where& at, const char* key, std::int64_t& out) {
    if (const auto j = Find(object, key)) out = ToInt<std::int64_t>(*j, at.Member(key));
}

void Read(const Json& object, const Where& at, const char* key, float& out) {
    const auto j = Find(object, key);
    if (!j) return;
    if (!j->IsNumber()) Fail(at.Member(key), std::string("expected a number, found ") + KindName(*j));
    const double v = j->Number();
    // Checked again after narrowing: 1e39 is a finite double but lies beyond the largest float,
    // about 3.4e38, and becomes infinity. The text the encoder writes for the largest float still
    // rounds to that float and passes.
    const float f = static_cast<float>(v);
    if (!std::isfinite(v) || !std::isfinite(f)) Fail(at.Member(key), "the number is too large");
    out = f;
}

// Accepts whole numbers from 0 up to last, which the caller passes as the highest enumerator. An
// enumerator added after it needs the caller's argument changed too, or saves that use it are
// refused.
template <typename Enum>
void ReadEnum(const Json& object, const Where& at, const char* key, Enum& out, Enum last) {
    const auto j = Find(object, key);
    if (!j) return;
    const Where here = at.Member(key);
    const auto v = ToInt<std::int32_t>(*j, here);
    if (v < 0 || v > static_cast<std::int32_t>(last)) Fail(here, "unknown value " + std::to_string(v));
    out = static_cast<Enum>(v);
}

// Calls fill(member, where) when the member is an object; absent or null leaves the record as constructed.
template <typename Fill>
void ReadObject(const Json& object, const Where& at, const char* key, Fill fill) {
    // Null and absent look the same from here on, so fill does not run for either. The kind is
    // checked before fill is called, and the place handed to fill is valid only during that call.
    const auto j = Find(object, key);
    if (!j) return;
    const Where here = at.Member(key);
    if (!j->IsObject()) Fail(here, std::string("expected an object, found ") + KindName(*j));
    fill(*j, here);
}

// Calls add(element, where) for every element; a null element stands for a record of defaults.
template <typename Add>
void ReadArray(const Json& object, const Where& at, const char* key, Add add) {
    // Works like ReadObject, but add runs once per element in document order. The callers append
    // to the container, so it should be as constructed when they start.
    const auto j = Find(object, key);
    if (!j) return;
    const Where here = at.Member(key);
    if (!j->IsArray()) Fail(here, std::string("expected an array, found ") + KindName(*j));
    for (std::size_t i = 0; i < j->Size(); ++i) {
        const Json element = j->Element(i);
        // Lives for one round of the loop; add may build deeper places on it but must not keep it.
        const Where at_i = here.Element(i);
        if (element.IsNull()) {
            // Null has no members, so every field keeps its default.
            add(element, at_i);
        } else if (!element.IsObject()) {
            Fail(at_i, std::string("expected an object, found ") + KindName(element));
        } else {
            add(element, at_i);
        }
    }
}

// Reads the object form that Items in the encoder writes, used for wallets and upgrades alike.
// Each item is filled completely before it is pushed, repeated types are kept as separate items,
// and nothing is merged or sorted.
void ReadItems(const Json& j, const Where& at, KeyValueList& list) {
    ReadArray(j, at, "items", [&](const Json& e, const Where& w) {
        KeyValueItem item;
        Read(e, w, "Type", item.Type);
        Read(e, w, "Value", item.Value);
        Read(e, w, "StringValue", item.StringValue);
        list.items.push_back(std::move(item));
    });
}

// Entries go straight into List in saved order. FilterTarget and Variable take the optional
// overload of Read, so "" in the save becomes a held empty string.
void ReadMultipliers(const Json& j, const Where& at, Multipliers& registry) {
    ReadArray(j, at, "List", [&](const Json& e, const Where& w) {
        Multipliers::Multiplier m;
        Read(e, w, "Target", m.Target);
        Read(e, w, "FilterTarget", m.FilterTarget);
        Read(e, w, "Variable", m.Variable);
        Read(e, w, "ExactTarget", m.ExactTarget);
        Read(e, w, "Source", m.Source);
        Read(e, w, "Value", m.Value);
        registry.List.push_back(std::move(m));
    });
}

void ReadBuilding(const Json& j, const Where& at, Building& b) {
    // Fields are filled directly: a building being read has nobody to notify yet.
    Read(j, at, "id", b.id);
    Read(j, at, "rank", b.rank);
    Read(j, at, "workers", b.workers);
    // Each nested step extends the place, so a bad upgrade is reported with its full path down to
    // the item and field.
    ReadObject(j, at, "upgrades", [&](const Json& u, const Where& w) { ReadItems(u, w, b.upgrades); });
    Read(j, at, "TimerTarget", b.TimerTarget);
    Read(j, at, "TimerValue", b.TimerValue);
    Read(j, at, "buildTimerTarget", b.buildTimerTarget);
    Read(j, at, "BuildTimerValue", b.BuildTimerValue);
}

// Given a null element, each lookup misses and the result is a location of defaults, so the
// positions of the other locations do not shift.
std::unique_ptr<Location> ReadLocation(const Json& j, const Where& at) {
    auto l = std::make_unique<Location>();
    Read(j, at, "Id", l->Id);
    Read(j, at, "Level", l->Level);
    Read(j, at, "IsCompleted", l->IsCompleted);
    ReadObject(j, at, "Wallet", [&](const Json& w, const Where& ww) { ReadItems(w, ww, l->Wallet); });
    ReadObject(j, at, "Multipliers",
               [&](const Json& m, const Where& w) { ReadMultipliers(m, w, l->Multipliers); });
    ReadArray(j, at, "Slots", [&](const Json& e, const Where& w) {
        auto slot = std::make_unique<LocationSlot>();
        Read(e, w, "Id", slot->Id);
        // The building is filled in place through the pointer, which relies on LocationSlot's
        // constructor having created one. When "Building" is absent or null, that constructed
        // building stays.
        ReadObject(e, w, "Building",
                   [&](const Json& b, const Where& bw) { ReadBuilding(b, bw, *slot->Building); });
        l->Slots.push_back(std::move(slot));
    });
    Read(j, at, "LastSaveTime", l->LastSaveTime);
    Read(j, at, "LastGoldCollectedTime", l->LastGoldCollectedTime);
    return l;
}

// The record is filled while it is still mutable and handed out as pointer to const, so it cannot
// be changed through the timer that shares it.
std::shared_ptr<const TimerInfo> ReadTimerInfo(const Json& j, const Where& at) {
    auto info = std::make_shared<TimerInfo>();
    Read(j, at, "Id", info->Id);
    Read(j, at, "MaxOfflineTime", info->MaxOfflineTime);
    Read(j, at, "AutoCreate", info->AutoCreate);
    Read(j, at, "IsRepeating", info->IsRepeating);
    Read(j, at, "Duration", info->Duration);
    // The callback copy is never run (the game data's record is), so a form this code did not
    // write is skipped rather than failing the whole save.
    if (const auto callback = Find(j, "Callback"); callback && callback->IsObject()) {
        if (const auto actions = Find(*callback, "Actions"); actions && actions->IsArray()) {
            for (std::size_t i = 0; i < actions->Size(); ++i) {
                const Json action = actions->Element(i);
                // Entries that are not strings are passed over one by one; the strings around them
                // are still taken, in order.
                if (action.IsString()) info->Callback.push_back(action.Text());
            }
        }
    }
    return info;
}

// Fills a player that this function alone owns until it returns. When a reader throws, the partly
// filled player is destroyed on the way out, so a caller gets a complete one or none.
std::unique_ptr<Player> ReadPlayer(const Json& j) {
    const Where at{};
    auto p = std::make_unique<Player>();
    Read(j, at, "Guid", p->Guid);
    Read(j, at, "CurrentLocationId", p->CurrentLocationId);
    // Three levels are unwrapped here, matching what the encoder nests, so a bad amount is named
    // like "Wallet.resources.items[2].Value".
    ReadObject(j, at, "Wallet", [&](const Json& w, const Where& ww) {
        ReadObject(w, ww, "resources",
                   [&](const Json& r, const Where& rw) { ReadItems(r, rw, p->Wallet.resources); });
    });
    ReadArray(j, at, "Locations",
              [&](const Json& e, const Where& w) { p->Locations.push_back(ReadLocation(e, w)); });
    ReadObject(j, at, "Multipliers",
               [&](const Json& m, const Where& w) { ReadMultipliers(m, w, p->Multipliers); });
    ReadArray(j, at, "Quests", [&](const Json& e, const Where& w) {
        Player::QuestProgress q;
        Read(e, w, "Id", q.Id);
        Read(e, w, "Base", q.Base);
        Read(e, w, "Value", q.Value);
        Read(e, w, "IsCompleted", q.IsCompleted);
        Read(e, w, "IsCollected", q.IsCollected);
        p->Quests.push_back(std::move(q));
    });
    ReadArray(j, at, "Timers", [&](const Json& e, const Where& w) {
        auto t = std::make_unique<Timer>();
        Read(e, w, "Id", t->Id);
        Read(e, w, "Time", t->Time);
        Read(e, w, "DurationScale", t->DurationScale);
        // Runs only when "Info" is an object; otherwise the pointer stays as Timer's constructor
        // left it.
        ReadObject(e, w, "Info", [&](const Json& i, const Where& iw) { t->Info = ReadTimerInfo(i, iw); });
        p->Timers.push_back(std::move(t));
    });
    Read(j, at, "FirstSaveTimestamp", p->FirstSaveTimestamp);
    Read(j, at, "LastSaveTimestamp", p->LastSaveTimestamp);
    Read(j, at, "LastAdsX2TimerTarget", p->LastAdsX2TimerTarget);
    Read(j, at, "LastAdsX2TimerActivated", p->LastAdsX2TimerActivated);
    Read(j, at, "LastGoldCollectedTime", p->LastGoldCollectedTime);
    Read(j, at, "AdsX2GiftCollected", p->AdsX2GiftCollected);
    ReadArray(j, at, "RowInfos", [&](const Json& e, const Where& w) {
        RowInfo row;
        Read(e, w, "RowId", row.RowId);
        // The key must match the one in the encoder's RowObject letter for letter. A key spelled
        // differently counts as absent, which would leave the row without its cells and raise no
        // error.
        ReadArray(e, w, "CelIInfos", [&](const Json& c, const Where& cw) {
            CellInfo cell;
            Read(c, cw, "RowId", cell.RowId);
            Read(c, cw, "ColumnId", cell.ColumnId);
            // Saved as plain numbers, so each call names the highest value it accepts; a larger or
            // negative one fails the whole decode.
            ReadEnum(c, cw, "CellStateType", cell.CellStateType, CellStateType::Usable);
            ReadEnum(c, cw, "CellMaterialType", cell.CellMaterialType, CellMaterialType::UnbreakableStone);
            ReadEnum(c, cw, "CellBonusType", cell.CellBonusType, CellBonusType::Shovel);
            Read(c, cw, "Damage", cell.Damage);
            row.CelIInfos.push_back(cell);
        });
        p->RowInfos.push_back(std::move(row));
    });
    Read(j, at, "DeepAmount", p->DeepAmount);
    ReadArray(j, at, "Stats", [&](const Json& e, const Where& w) {
        cv::Stat s;
        Read(e, w, "Type", s.Type);
        Read(e, w, "Count", s.Count);
        p->Stats.push_back(std::move(s));
    });
    Read(j, at, "IsCastleOpened", p->IsCastleOpened);
    Read(j, at, "IsMineOpened", p->IsMineOpened);
    Read(j, at, "IsLootOpened", p->IsLootOpened);
    Read(j, at, "AreTutorialsBypass", p->AreTutorialsBypass);
    return p;
}

}  // namespace

// Player is set only after ReadPlayer has returned, so a failure leaves it null and fills Error.
// Strings are copied out of the tree, which is dropped at the end.
PlayerDecodeResult DecodePlayer(std::string_view text) {
    PlayerDecodeResult result;
    JsonTree tree;
    std::string error;
    try {
        if (!tree.Parse(text, error)) {
            result.Error = "the save is not valid JSON: " + error;
            return result;
        }
        const Json root = tree.Root();
        // Any single JSON value is valid text, so "[]" parses and is turned away here, reported as
        // an array.
        if (!root.IsObject()) {
            result.Error = std::string("the save is not a JSON object (found ") + KindName(root) + ")";
            return result;
        }
        result.Player = ReadPlayer(root);
    } catch (const DecodeError& e) {
        // The message already names the member, so it goes out unchanged. This handler must stay
        // ahead of the general one, which would also match and add its own prefix.
        result.Error = e.what();
    } catch (const std::exception& e) {
        // Out of memory on an absurd save, or a library complaint: still a failed read, not a crash.
        result.Error = std::string("the save cannot be read: ") + e.what();
    }
    return result;
}

// Goes through text so that both entry points share one set of checks. The replace handler matters
// because the dump runs outside DecodePlayer's try block: with the default handler, invalid UTF-8
// would throw to the caller. NaN and infinities are dumped as null, so those fields keep their
// constructed values.
PlayerDecodeResult PlayerFromJson(const SaveJson& json) {
    return DecodePlayer(json.dump(-1, ' ', false, SaveJson::error_handler_t::replace));
}

}  // namespace cv
