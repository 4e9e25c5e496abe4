#pragma once
// A data asset whose content lives online: it knows its address, downloads it when its fetch
// rule says so (as a routine on the CoroutineBehaviour runner, the request polled once per
// frame), splits a CSV or TSV answer into rows and cells, hands the result to its subclass
// and tells listeners when the data is ready. Log lines are prefixed with the asset's name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/event.h"
#include "engine/time/routine.h"
#include "localisation/coroutine_behaviour.h"
#include "localisation/extensions_web.h"

namespace cv {

class HttpRequest;

class RemoteData {
  public:
    enum class FetchBehaviour : int {
        Manual = 0,
        OnInitIfDevelopmentBuild = 1,  // as Manual
        OnInit = 2,
        OnEnableIfDevelopmentBuild = 3,  // as Manual
        OnEnable = 4,
    };
    using Table = std::vector<std::vector<std::string>>;

    // Settings of the asset.
    std::string dataUrl;
    int timeout = 5;  // seconds
    FetchBehaviour fetchBehaviour = FetchBehaviour::Manual;

    // (withFetching): raised once, the first time the data is ready.
    Event<bool> OnDataReady;
    // (withFetching): raised every time the data becomes ready or is refreshed.
    Event<bool> OnDataUpdate;

    explicit RemoteData(std::string name);
    // Stops a download still running for this asset; its answer is dropped.
    virtual ~RemoteData();
    RemoteData(const RemoteData&) = delete;
    RemoteData& operator=(const RemoteData&) = delete;

    const std::string& Name() const { return name; }
    bool IsReady() const { return isReady; }
    virtual std::string DataURL() const { return dataUrl; }

    // Starts a download now.
    void FetchData();
    // Readies the asset by its fetch rule; subclasses extend it and then call it.
    virtual void Init();
    // The asset was enabled (loaded, or enabled again): fetches when the rule is OnEnable.
    void OnEnable();

    // The split of a CSV/TSV body: lines at every line feed (empty lines kept), each trimmed
    // of spaces and carriage returns at both ends, cells at every separator (empty cells kept).
    static Table SplitTable(std::string_view body, char separator);

    // The text as a number in any style of the invariant culture (white space, signs,
    // parentheses, "," digit groups, decimal point, exponent); -1 when it is not one.
    // An integer must be whole and fit 32 bits; a double must be finite.
    static int TryGetInt(std::string_view data);
    // The same after every "," is read as a decimal point.
    static double TryGetDouble(std::string_view data);
    // A cell address for messages: row 0, column 2 is "C1~(0,2)"; a negative column is "*".
    static std::string GetTableAddress(int row, int col);

  protected:
    virtual void OnData(const std::string& data);
    virtual void OnData(const Table& table);
    void Log(const std::string& message) const;
    void LogWarning(const std::string& message) const;
    void LogError(const std::string& message) const;
    void MarkReady(bool withFetching);

  private:
    Routine DownloadRoutine();
    std::string name;
    bool isReady = false;
};

class SimpleTSVRemoteData : public RemoteData {
  public:
    using RemoteData::RemoteData;
};

}  // namespace cv
