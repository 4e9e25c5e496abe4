#include "economy/data/json_document.h"

#include <set>
#include <string>
#include <vector>

namespace cv {

namespace {

// Far beyond any hand-written file; deeper nesting is refused before the paths kept per level
// (each as long as the depth) eat the memory.
constexpr std::size_t MaxNesting = 100;

struct TooDeep {};

// Where the parser is, so that a duplicate member can be named by its field path.
class PathTracker {
  public:
    explicit PathTracker(const DataFileContext& context) : context(context) {}

    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                if (frames.size() >= MaxNesting) throw TooDeep{};
                BeginElement();
                PushFrame(false);
                break;
            case Json::parse_event_t::array_start:
                if (frames.size() >= MaxNesting) throw TooDeep{};
                BeginElement();
                PushFrame(true);
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames.empty()) frames.pop_back();
                break;
            case Json::parse_event_t::key: {
                Frame& frame = frames.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second) {
                    context.Error(FieldPath(frame.path, frame.key), "defined twice in the same object");
                }
                break;
            }
            case Json::parse_event_t::value:
                BeginElement();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool isArray = false;
        std::size_t next = 0;        // arrays: index of the next element
        std::set<std::string> keys;  // objects: members seen so far
        std::string path;            // path of the container itself
        std::string key;             // objects: the member being read
        std::size_t index = 0;       // arrays: the element being read
    };

    void PushFrame(bool isArray) {
        Frame frame;
        frame.isArray = isArray;
        frame.path = CurrentPath();
        frames.push_back(std::move(frame));
    }

    // A new value starts: inside an array it is the next element.
    void BeginElement() {
        if (frames.empty() || !frames.back().isArray) return;
        frames.back().index = frames.back().next++;
    }

    // The path of the value that is being read now.
    std::string CurrentPath() const {
        if (frames.empty()) return {};
        const Frame& frame = frames.back();
        return frame.isArray ? IndexPath(frame.path, frame.index) : FieldPath(frame.path, frame.key);
    }

    const DataFileContext& context;
    std::vector<Frame> frames;
};

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 2, column 3: ...";
// the bracketed code means nothing to a designer.
std::string SyntaxErrorText(const std::string& what) {
    static constexpr std::string_view marker = "parse error at ";
    const auto at = what.find(marker);
    if (at != std::string::npos) return what.substr(at + marker.size());
    const auto bracket = what.find("] ");
    if (what.rfind('[', 0) == 0 && bracket != std::string::npos) return what.substr(bracket + 2);
    return what;
}

}  // namespace

std::optional<Json> ParseJsonDocument(std::string_view text, const DataFileContext& context) {
    PathTracker tracker(context);
    try {
        return Json::parse(text.begin(), text.end(),
                           [&tracker](int, Json::parse_event_t event, Json& parsed) {
                               return tracker.OnEvent(event, parsed);
                           });
    } catch (const Json::exception& e) {
        context.Error("", SyntaxErrorText(e.what()));
        return std::nullopt;
    } catch (const TooDeep&) {
        context.Error("", "values nested more than " + std::to_string(MaxNesting) + " levels deep");
        return std::nullopt;
    }
}

}  // namespace cv
