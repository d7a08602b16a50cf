#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Journeys {

class Journey;

// Everything a player can tell about the game at one moment, short of watching it move: the screen
// and panels shown, every caption and picture on them, which marks are drawn, what is stored on
// disk, what sounds and how loud, the files in the data folder, the links opened and whether the
// game has quit. Two views differ exactly when a player could tell them apart.
class PlayerView {
public:
    [[nodiscard]] static PlayerView Of(const Journey& journey);

    // What changed from `before` to this view, one line per difference; empty when nothing did.
    // Changes drawn inside `ownPath` (a control showing its own new state) are left out when given.
    [[nodiscard]] std::vector<std::string> ChangesSince(const PlayerView& before,
                                                        const std::string& ownPath = "") const;

private:
    std::string screen_;
    std::set<std::string> drawn_;                  // paths of the interface elements drawn
    std::map<std::string, std::string> captions_;  // path -> text
    std::map<std::string, std::string> pictures_;  // path -> sprite name
    std::map<std::string, std::string> stored_;    // preference key -> value on disk
    std::vector<int> channelVolumes_;              // mixer volume of each channel that sounds
    std::map<std::string, long long> files_;       // data folder file -> size
    std::vector<std::string> openedUrls_;
    bool quitted_ = false;
};

}  // namespace Journeys
