#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/settings/Setting.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Halvex {

// Plays the game's sound effects and music by clip name, from anywhere, through the one manager of
// the scene. Effects play one at a time; music loops and can fade out in real time (so it works
// while the game is paused).
class SoundManager : public Engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    static void Describe(Engine::TypeBuilder<SoundManager>& type);

    // Scene-configured: clips looked up by their names.
    std::vector<std::shared_ptr<Engine::AudioClip>> sounds;
    std::vector<std::shared_ptr<Engine::AudioClip>> music;

    // The mixer groups of the two sources, so music and effects turn down apart.
    static constexpr const char* musicGroup = "Music";
    static constexpr const char* effectsGroup = "Effects";

    static Engine::Ref<SoundManager> soundMan;
    Engine::Ref<Engine::AudioSource> sfxAudio;
    Engine::Ref<Engine::AudioSource> musicAudio;
    bool muteStatus = false;

    static void PlaySfx(const std::string& sfxName);
    static void PlaySfx(const std::shared_ptr<Engine::AudioClip>& clip);
    // From the beginning, at full volume.
    static void PlayMusic(const std::string& trackName);
    // After a fade of `fadeTime` seconds of real time when positive, at once otherwise.
    static void PauseMusic(float fadeTime);
    // Full volume; a paused track resumes where it was paused.
    static void UnpauseMusic();

    // Fractions of full volume for every music or effects source; the stored settings apply at creation.
    static void MusicVolume(float volume);
    static void EffectsVolume(float volume);

    void EnableSound(bool enable);
    // Saves the effect source's mute state, then mutes both sources; ResumeAdSound restores it.
    void PauseAdSound();
    void ResumeAdSound();

    void OnCreate() override;
    void OnDestroy() override;

private:
    // Applies the sound switch and the volumes as the settings announce them.
    void OnSettingChanged(Spiralrun::Setting setting);
    static bool HasManager();
    static void PlayClip(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips,
                         const std::string& name, Engine::AudioSource& source);
    static void PlayOn(Engine::AudioSource& source, const std::shared_ptr<Engine::AudioClip>& clip);
    Engine::Routine FadeOutMusic(float fadeTime);
};

}  // namespace Halvex
