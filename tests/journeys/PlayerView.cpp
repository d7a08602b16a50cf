/*
 * Takes a snapshot of what the game shows, stores, plays and has written to disk, and lists the
 * differences between two snapshots as readable lines. Of walks the drawn graphics, the store, the
 * mixer channels and the data folder, while ChangesSince compares two finished views field by
 * field. Figures that run by themselves and the store's own files are left out when the view is
 * taken. A control's own changes are recorded and left out only in the comparison, through
 * ownPath.
 */
#include "tests/journeys/PlayerView.h"

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/journeys/Journey.h"

namespace Journeys {

namespace {

// Captions that change with the run's clock, not with anything the player did.
bool IsRunningFigure(const std::string& path) {
    // Matching the end of the path makes the parent above the HUD irrelevant. Of still records
    // that these elements are drawn; it only skips their text.
    return path.ends_with("HUD/DistancePanel/Distance") || path.ends_with("HUD/SpeedPanel/Speed");
}

bool IsDrawn(const Engine::Graphic& graphic) {
    const Engine::GameObject& object = *graphic.gameObject();
    // An element can be active and yet faded out by its canvas group, so an opacity of 1% or less
    // counts as not drawn.
    return graphic.enabled() && object.activeInHierarchy() &&
           Engine::CanvasGroup::StateAt(object).alpha > 0.01f;
}

// The store's own files are read through the store's entries instead.
bool IsStoreFile(const std::string& name) {
    // The prefix also covers the journal files that SQLite keeps beside its database under the
    // same name.
    return name.starts_with("prefs.sqlite3");
}

bool IsWithin(const std::string& path, const std::string& ownPath) {
    // The added slash keeps siblings apart: "Panel/Sound" covers "Panel/Sound/Check" but not
    // "Panel/SoundToggle". An empty ownPath covers nothing.
    return !ownPath.empty() && (path == ownPath || path.starts_with(ownPath + "/"));
}

template <typename Map>
void CompareMaps(const Map& before, const Map& after, const char* what, std::vector<std::string>& changes,
                 const std::string& ownPath = "") {
    // The first pass finds new and changed keys, the second those that are gone. Before {a:1, b:2}
    // and after {b:3, c:4} give "b changed", "c appeared" and "a went".
    for (const auto& [key, value] : after) {
        if (IsWithin(key, ownPath)) continue;
        const auto old = before.find(key);
        if (old == before.end()) {
            changes.push_back(std::string(what) + " " + key + " appeared");
        } else if (old->second != value) {
            changes.push_back(std::string(what) + " " + key + " changed");
        }
    }
    for (const auto& [key, value] : before) {
        if (!after.contains(key) && !IsWithin(key, ownPath))
            changes.push_back(std::string(what) + " " + key + " went");
    }
}

}  // namespace

PlayerView PlayerView::Of(const Journey& journey) {
    PlayerView view;
    view.screen_ = journey.Screen();
    for (Engine::Graphic* graphic : Engine::SceneManager::Current().FindObjectsOfType<Engine::Graphic>()) {
        if (!IsDrawn(*graphic)) continue;
        const std::string path = graphic->gameObject()->Path();
        view.drawn_.insert(path);
        if (const auto* text = dynamic_cast<const Engine::Text*>(graphic); text && !IsRunningFigure(path)) {
            view.captions_[path] = text->text;
        }
        // An image without a sprite is listed as drawn but gets no picture, so receiving a sprite
        // later is reported as a picture that appeared.
        if (const auto* image = dynamic_cast<const Engine::Image*>(graphic); image && image->sprite) {
            view.pictures_[path] = image->sprite->name;
        }
    }
    view.stored_ = journey.StoredAll();
    // With any other audio device the list stays empty, and two such views show no difference in
    // sound.
    if (auto* mixer = dynamic_cast<Engine::SdlAudioDevice*>(&Engine::AudioDevice::Current())) {
        for (int channel = 0; channel < mixer->MixerChannels(); ++channel) {
            // A channel that is not playing is entered as 0 instead of being skipped, so each
            // position in the list stays tied to the same channel.
            view.channelVolumes_.push_back(mixer->MixerPlaying(channel) ? mixer->MixerVolume(channel) : 0);
        }
    }
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(journey.DataFolder(), error)) {
        const std::string name = std::filesystem::relative(entry.path(), journey.DataFolder()).string();
        if (entry.is_regular_file() && !IsStoreFile(name))
            view.files_[name] = static_cast<long long>(entry.file_size());
    }
    view.openedUrls_ = journey.OpenedUrls();
    view.quitted_ = journey.Quitted();
    return view;
}

std::vector<std::string> PlayerView::ChangesSince(const PlayerView& before,
                                                  const std::string& ownPath) const {
    std::vector<std::string> changes;
    if (screen_ != before.screen_) changes.push_back("screen " + before.screen_ + " -> " + screen_);
    // A text that appears gives two lines, one for being drawn and one for its caption.
    for (const std::string& path : drawn_) {
        if (!before.drawn_.contains(path) && !IsWithin(path, ownPath)) changes.push_back("drawn " + path);
    }
    for (const std::string& path : before.drawn_) {
        if (!drawn_.contains(path) && !IsWithin(path, ownPath)) changes.push_back("hidden " + path);
    }
    CompareMaps(before.captions_, captions_, "caption", changes, ownPath);
    CompareMaps(before.pictures_, pictures_, "picture", changes, ownPath);
    // ownPath names a place in the interface, so it is not applied to the store or the files; a
    // control's effect there is reported.
    CompareMaps(before.stored_, stored_, "stored", changes);
    CompareMaps(before.files_, files_, "file", changes);
    // One line stands for the whole mixer, however many channels differ.
    if (channelVolumes_ != before.channelVolumes_) changes.emplace_back("sound output");
    if (openedUrls_ != before.openedUrls_) changes.emplace_back("a link opened");
    if (quitted_ != before.quitted_) changes.emplace_back("the game quit");
    return changes;
}

}  // namespace Journeys
