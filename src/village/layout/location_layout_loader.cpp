/*
 * Turns JSON text into a LocationLayout, gathering problems as it goes instead of stopping at the
 * first. LoadLocationLayoutAsset finds and reads the file, then hands its text to
 * LoadLocationLayout, which parses it and has LayoutReader walk the tree from the root down. The
 * read functions share one DataFileContext that points at the result's diagnostics, and they pass
 * a path along so that a message can name the exact field. Reading goes on past a faulty field,
 * but a single error at the end withholds the whole layout.
 */
#include "village/layout/location_layout_loader.h"

#include <set>
#include <vector>

#include "economy/data/json_document.h"
#include "economy/data/json_fields.h"
#include "engine/assets/assets.h"

namespace cv {
namespace {

// Holds the context by reference, so the context must outlive the reader. The functions return
// void or a success flag and write into the struct passed to them; errors travel only through the
// context.
class LayoutReader {
  public:
    explicit LayoutReader(const DataFileContext& context) : context(context) {}

    // A root that is not an object yields a default layout at once. Members passed with true are
    // required, the others keep the defaults of LocationLayout when absent. WarnUnknownKeys gets
    // no list of keys, so it has to come after the last read.
    LocationLayout Read(const Json& root) {
        LocationLayout layout;
        JsonObjectReader reader(context, root, "");
        if (!reader.IsObject()) return layout;
        if (const Json* sky = reader.Member("SkyColor")) ReadColour(*sky, "SkyColor", layout.SkyColor);
        if (const Json* ground = reader.Member("Ground", true)) ReadGround(*ground, layout.Ground);
        if (const Json* buildings = reader.Member("Buildings", true)) {
            ReadList(*buildings, "Buildings", layout.Buildings, &LayoutReader::ReadBuilding);
        }
        if (const Json* decorations = reader.Member("Decorations")) {
            ReadList(*decorations, "Decorations", layout.Decorations, &LayoutReader::ReadDecoration);
        }
        if (const Json* waypoints = reader.Member("Waypoints")) {
            ReadList(*waypoints, "Waypoints", layout.Waypoints, &LayoutReader::ReadWaypoint);
            // Runs after the whole list is read, since a duplicate can only be found by comparing
            // waypoints with each other.
            CheckWaypointIds(layout.Waypoints);
        }
        if (const Json* cats = reader.Member("Cats")) ReadCats(*cats, layout.Cats);
        if (const Json* clouds = reader.Member("Clouds")) {
            ReadList(*clouds, "Clouds", layout.Clouds, &LayoutReader::ReadCloud);
        }
        if (const Json* centre = reader.Member("LoadCenterPoint")) {
            // Read into a local first, so that a malformed point leaves the optional empty instead
            // of holding a half-valid value.
            Vec2 point;
            if (ReadPoint(*centre, "LoadCenterPoint", point)) layout.LoadCenterPoint = point;
        }
        reader.Read("StartZoomOffset", layout.StartZoomOffset);
        reader.WarnUnknownKeys();
        return layout;
    }

  private:
    // A pointer to one of the item functions below, which lets ReadList serve buildings, shapes,
    // art and the rest with the same loop and the same path building.
    template <typename T>
    using ItemReader = void (LayoutReader::*)(const Json&, const std::string&, T&);

    template <typename T>
    void ReadList(const Json& value, const std::string& path, std::vector<T>& out, ItemReader<T> readItem) {
        // Anything but an array is one error and leaves the list as it was. Otherwise the list
        // gets its full size up front, so out[i] matches value[i] even when an item fails: with
        // three items and a bad second one, the third still lands at index 2 and is reported under
        // that index.
        if (!value.is_array()) {
            context.Error(path, "expected an array, got " + DescribeJson(value));
            return;
        }
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) (this->*readItem)(value[i], IndexPath(path, i), out[i]);
    }

    bool ReadPoint(const Json& value, const std::string& path, Vec2& out) {
        // The size is tested before the elements, so value[0] and value[1] are only reached when
        // both exist. [10, 20, 30] and [10, "a"] are both refused here.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            context.Error(path, "expected a point [x, y] of two numbers, got " + DescribeJson(value));
            return false;
        }
        // Both parts go through locals, so out changes only when x and y have both been read.
        float x = 0.0f, y = 0.0f;
        if (!ReadJsonFloat(context, value[0], IndexPath(path, 0), x) ||
            !ReadJsonFloat(context, value[1], IndexPath(path, 1), y)) {
            return false;
        }
        out = {x, y};
        return true;
    }

    // A size: a point whose both parts are above 0.
    bool ReadSize(const Json& value, const std::string& path, Vec2& out) {
        Vec2 size;
        if (!ReadPoint(value, path, size)) return false;
        // Written as a negated test so that a NaN would be refused as well as zero and negative
        // sides. [120, 0] fails because one side is not above 0.
        if (!(size.x > 0.0f && size.y > 0.0f)) {
            context.Error(path, "both sides must be above 0, got " + value.dump());
            return false;
        }
        out = size;
        return true;
    }

    bool ReadColour(const Json& value, const std::string& path, Color& out) {
        std::string text;
        if (!ReadJsonString(context, value, path, text)) return false;
        if (!Color::FromHex(text.c_str(), out)) {
            context.Error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
            return false;
        }
        return true;
    }

    // False means either absent or malformed, so a caller can't tell the two apart from the
    // result. Callers that need the member pass required.
    bool ReadPointMember(JsonObjectReader& reader, std::string_view key, Vec2& out, bool required = false) {
        const Json* value = reader.Member(key, required);
        return value != nullptr && ReadPoint(*value, reader.PathOf(key), out);
    }

    void ReadOptionalPoint(JsonObjectReader& reader, std::string_view key, std::optional<Vec2>& out) {
        // The optional is set only after a good read; an absent or bad member leaves it as it was.
        Vec2 point;
        if (ReadPointMember(reader, key, point)) out = point;
    }

    void ReadPoints(JsonObjectReader& reader, std::string_view key, std::vector<Vec2>& out) {
        const Json* value = reader.Member(key);
        if (value == nullptr) return;
        const std::string path = reader.PathOf(key);
        if (!value->is_array()) {
            context.Error(path, "expected an array of points [x, y], got " + DescribeJson(*value));
            return;
        }
        // Sized from the JSON before the points are read. A bad point stays at Vec2{} and keeps
        // its place, so a path of [[0, 0], "x"] still counts two points and gets the point's error
        // without a second one about too few points.
        out.assign(value->size(), Vec2{});
        for (std::size_t i = 0; i < value->size(); ++i) ReadPoint((*value)[i], IndexPath(path, i), out[i]);
    }

    void ReadPositive(JsonObjectReader& reader, std::string_view key, float& out) {
        // Works on a copy, so out keeps its default when the key is absent or the number is
        // refused. A Scale of -2 is reported and out.Scale stays unchanged.
        float value = out;
        if (!reader.Read(key, value)) return;
        if (!(value > 0.0f)) {
            // Member can be dereferenced here because Read has just succeeded for the same key.
            // The JSON value is printed as it was written, not after conversion to float.
            context.Error(reader.PathOf(key), "must be above 0, got " + reader.Member(key)->dump());
            return;
        }
        out = value;
    }

    // Same scheme as ReadPositive, but 0 passes: a Radius or Delay of 0 is valid, while -1 is an
    // error.
    void ReadNotNegative(JsonObjectReader& reader, std::string_view key, float& out) {
        float value = out;
        if (!reader.Read(key, value)) return;
        if (value < 0.0f) {
            context.Error(reader.PathOf(key), "must be 0 or more, got " + reader.Member(key)->dump());
            return;
        }
        out = value;
    }

    void ReadId(JsonObjectReader& reader, std::string_view key, std::string& out) {
        // The blank test runs only after a successful read, so a missing id doesn't also get the
        // message about being blank.
        if (reader.Read(key, out, true) && IsBlank(out)) context.Error(reader.PathOf(key), "must not be blank");
    }

    // Size and Color are required; Shapes may be left out, which gives plain ground in the fill
    // colour.
    void ReadGround(const Json& value, LayoutGround& out) {
        JsonObjectReader reader(context, value, "Ground");
        if (const Json* size = reader.Member("Size", true)) ReadSize(*size, reader.PathOf("Size"), out.Size);
        if (const Json* fill = reader.Member("Color", true)) ReadColour(*fill, reader.PathOf("Color"), out.Fill);
        if (const Json* shapes = reader.Member("Shapes")) {
            ReadList(*shapes, reader.PathOf("Shapes"), out.Shapes, &LayoutReader::ReadShape);
        }
        reader.WarnUnknownKeys();
    }

    // Kind has to be read first because it decides which other keys are asked for. A path takes
    // Points, Width and RoundEnds; the other kinds take Center, Size and Rotation. A key of the
    // wrong kind is never read, so a Width on a Rect ends up among the unknown keys.
    void ReadShape(const Json& value, const std::string& path, GroundShape& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        std::string kind;
        if (reader.Read("Kind", kind, true)) {
            if (const auto known = GroundShapeKindFromName(kind)) {
                out.Kind = *known;
            } else {
                context.Error(reader.PathOf("Kind"),
                              "unknown shape \"" + kind + "\" (shapes: Rect, RoundedRect, Ellipse, Path)");
                // Without a known kind there is no telling which fields belong here, so the rest
                // of the shape is skipped rather than producing misleading messages.
                return;
            }
        }
        if (const Json* fill = reader.Member("Color", true)) ReadColour(*fill, reader.PathOf("Color"), out.Fill);
        if (out.Kind == GroundShapeKind::Path) {
            ReadPoints(reader, "Points", out.Points);
            // This also catches a path with no Points at all: ReadPoints passes over a missing key
            // silently and leaves the list empty.
            if (out.Points.size() < 2) context.Error(reader.PathOf("Points"), "a path needs at least two points");
            ReadPositive(reader, "Width", out.Width);
            reader.Read("RoundEnds", out.RoundEnds);
        } else {
            ReadPointMember(reader, "Center", out.Center, true);
            if (const Json* size = reader.Member("Size", true)) ReadSize(*size, reader.PathOf("Size"), out.Size);
            reader.Read("Rotation", out.Rotation);
            // Only RoundedRect reads Radius, so on a Rect or an Ellipse it counts as an unknown
            // key.
            if (out.Kind == GroundShapeKind::RoundedRect) ReadNotNegative(reader, "Radius", out.Radius);
        }
        reader.WarnUnknownKeys();
    }

    void ReadBuilding(const Json& value, const std::string& path, LayoutBuildingView& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        ReadId(reader, "SlotId", out.SlotId);
        ReadPointMember(reader, "Position", out.Position, true);
        if (const Json* size = reader.Member("PlaceholderSize")) {
            // The local keeps PlaceholderSize unset unless a valid size was read.
            Vec2 placeholder;
            if (ReadSize(*size, reader.PathOf("PlaceholderSize"), placeholder)) out.PlaceholderSize = placeholder;
        }
        ReadPoints(reader, "NotificatorPivots", out.NotificatorPivots);
        ReadPoints(reader, "CenterPivots", out.CenterPivots);
        // RankPieces must be present, but an empty array gets through here, as ReadList sets no
        // minimum length.
        if (const Json* pieces = reader.Member("RankPieces", true)) {
            ReadList(*pieces, reader.PathOf("RankPieces"), out.RankPieces, &LayoutReader::ReadRankPiece);
        }
        reader.WarnUnknownKeys();
    }

    void ReadRankPiece(const Json& value, const std::string& path, LayoutRankPiece& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        reader.Read("Value", out.Value, 0);
        if (const Json* condition = reader.Member("Condition"))
            ReadCondition(*condition, reader.PathOf("Condition"), out);
        reader.Read("OnlyWhileBuild", out.OnlyWhileBuild);
        ReadOptionalPoint(reader, "NotificatorPivot", out.NotificatorPivot);
        ReadOptionalPoint(reader, "CenterPivot", out.CenterPivot);
        // A piece's art keys sit in the same object as its rule, not in a nested one. Sharing the
        // reader lets the single WarnUnknownKeys call below cover both groups of keys.
        ReadArtMembers(reader, out.Art);
        reader.WarnUnknownKeys();
    }

    // Accepts the condition as a name or as its number in RankCondition. On any failure
    // out.Condition keeps its default, and the error makes the layout unusable anyway.
    void ReadCondition(const Json& value, const std::string& path, LayoutRankPiece& out) {
        if (value.is_string()) {
            const std::string name = value.get<std::string>();
            if (const auto condition = RankConditionFromName(name)) {
                out.Condition = *condition;
            } else {
                context.Error(path, "unknown condition \"" + name +
                                        "\" (conditions: Less, LessOrEquals, Equals, MoreOfEquals, More, or 0 to 4)");
            }
            return;
        }
        int number = 0;
        // Tested before ReadJsonInt so that a value such as true or [] gets a message naming both
        // accepted forms.
        if (!value.is_number()) {
            context.Error(path, "expected a condition name or a number 0 to 4, got " + DescribeJson(value));
            return;
        }
        if (!ReadJsonInt(context, value, path, number)) return;
        // The range check must come before the cast, which would otherwise produce a value outside
        // the enum. 4 passes, while -1 and 5 are refused.
        if (number < 0 || number >= RankConditionCount) {
            context.Error(path, "condition number must be 0 to 4, got " + std::to_string(number));
            return;
        }
        out.Condition = static_cast<RankCondition>(number);
    }

    void ReadArt(const Json& value, const std::string& path, LayoutArt& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        ReadArtMembers(reader, out);
        reader.WarnUnknownKeys();
    }

    // Shared by rank pieces, whose object also carries the rule, and by ReadArt, whose object is
    // art alone. It leaves WarnUnknownKeys to the caller, who knows whether more keys follow.
    // Children go back through ReadArt, so art can nest as deep as the JSON does, with paths like
    // Children[0].Children[1].
    void ReadArtMembers(JsonObjectReader& reader, LayoutArt& out) {
        ReadId(reader, "Icon", out.Icon);
        ReadPointMember(reader, "Offset", out.Offset);
        ReadPositive(reader, "Scale", out.Scale);
        reader.Read("Lift", out.Lift);
        reader.Read("FlipX", out.FlipX);
        if (const Json* children = reader.Member("Children")) {
            ReadList(*children, reader.PathOf("Children"), out.Children, &LayoutReader::ReadArt);
        }
    }

    void ReadDecoration(const Json& value, const std::string& path, LayoutDecoration& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        ReadId(reader, "Icon", out.Icon);
        ReadPointMember(reader, "Position", out.Position, true);
        ReadPositive(reader, "Scale", out.Scale);
        reader.Read("Lift", out.Lift);
        // Sway and Lift take either sign, unlike Scale and SwayDuration, which go through
        // ReadPositive.
        reader.Read("Sway", out.Sway);
        ReadPositive(reader, "SwayDuration", out.SwayDuration);
        reader.Read("FlipX", out.FlipX);
        reader.Read("Repeat", out.Repeat, 1);
        ReadPointMember(reader, "Step", out.Step);
        reader.WarnUnknownKeys();
    }

    void ReadWaypoint(const Json& value, const std::string& path, LayoutWaypoint& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        ReadId(reader, "Id", out.Id);
        ReadPointMember(reader, "Position", out.Position, true);
        // Links are taken as read; whether they name existing waypoints is left to
        // CheckLocationLayout, once the full list is known.
        reader.Read("Links", out.Links);
        ReadNotNegative(reader, "Delay", out.Delay);
        reader.WarnUnknownKeys();
    }

    void CheckWaypointIds(const std::vector<LayoutWaypoint>& waypoints) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            const std::string& id = waypoints[i].Id;
            // Empty ids are skipped, since ReadId has already reported them and two of them would
            // otherwise count as duplicates. insert returns false in second for an id seen before,
            // so A, B, A gives one error, at Waypoints[2].Id, the later of the two.
            if (!id.empty() && !seen.insert(id).second) {
                context.Error(FieldPath(IndexPath("Waypoints", i), "Id"), "waypoint \"" + id + "\" is defined twice");
            }
        }
    }

    void ReadCats(const Json& value, LayoutCats& out) {
        JsonObjectReader reader(context, value, "Cats");
        reader.Read("Count", out.Count, 0);
        reader.Read("Icons", out.Icons);
        // Count and Icons are judged together, so both are read first. A Count of 0 without icons
        // is fine; a Count of 2 without icons is an error.
        if (out.Count > 0 && out.Icons.empty()) context.Error(reader.PathOf("Icons"), "walking cats need an icon");
        ReadPositive(reader, "Speed", out.Speed);
        ReadPositive(reader, "Scale", out.Scale);
        reader.WarnUnknownKeys();
    }

    void ReadCloud(const Json& value, const std::string& path, LayoutCloud& out) {
        JsonObjectReader reader(context, value, path);
        if (!reader.IsObject()) return;
        ReadPointMember(reader, "Position", out.Position, true);
        reader.Read("Speed", out.Speed);
        ReadPositive(reader, "Scale", out.Scale);
        reader.WarnUnknownKeys();
    }

    const DataFileContext& context;
};

}  // namespace

// The context points into result, so diagnostics from parsing and reading collect there directly.
// A parse failure returns early with those errors and no layout.
LocationLayoutLoadResult LoadLocationLayout(std::string_view jsonText, const std::string& file) {
    LocationLayoutLoadResult result;
    const DataFileContext context{file, &result.Diagnostics};
    std::optional<Json> root = ParseJsonDocument(jsonText, context);
    if (!root) return result;
    LocationLayout layout = LayoutReader(context).Read(*root);
    // Only errors hold the layout back; one with nothing but warnings is returned along with them.
    if (!result.Diagnostics.HasErrors()) result.Layout = std::move(layout);
    return result;
}

LocationLayoutLoadResult LoadLocationLayoutAsset(const std::string& locationId) {
    const std::string asset = std::string(LocationLayoutFolder) + "/" + locationId;
    const std::optional<std::filesystem::path> file = Assets::Resolve(asset);
    // An asset that can't be resolved and a file that can't be read both end as empty text and
    // share the error below. That error names the asset, because there may be no path to name.
    const std::optional<std::string> text = file ? ReadWholeFile(*file) : std::nullopt;
    if (!text) {
        LocationLayoutLoadResult missing;
        missing.Diagnostics.Error(asset, "", "no layout for location " + locationId);
        return missing;
    }
    return LoadLocationLayout(*text, file->generic_string());
}

}  // namespace cv
