#pragma once
// Where the player's save goes: the local preferences, or a cloud service.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "persistence/save_problem.h"

namespace cv {

class Player;

class SaveConnector {
  public:
    using OnUpdated = std::function<void(std::unique_ptr<Player>)>;

    virtual ~SaveConnector() = default;

    // Makes the connector ready and hands a player to onUpdated, at once or later. False when
    // it already knows it cannot deliver one (the stored save is unreadable).
    virtual bool Init(const std::string& userId, OnUpdated onUpdated) = 0;
    // Stores the player; false (with the reason logged) when it could not be stored.
    virtual bool Save(const Player& player) = 0;
    // Why the load or the latest save failed; none while all is well (or when the connector
    // cannot tell).
    virtual std::optional<SaveProblem> Problem() const { return std::nullopt; }
};

}  // namespace cv
