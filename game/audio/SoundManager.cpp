/*
 * Routes the game's audio through two sources that the manager adds to its own object, one for
 * effects and one for looping music. OnCreate publishes the manager in soundMan, which the static
 * calls use to reach those sources. Requests by name pass through PlayClip, which finds the clip,
 * to PlayOn, which starts it. The volume settings act on the mixer groups, while fades and muting
 * act on the sources, so a fade never overwrites the player's chosen volume.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/AssetCodec.h"
#include "game/settings/PlayerSettings.h"

namespace Halvex {

using Engine::AudioClip;
using Engine::AudioSource;

Engine::Ref<SoundManager> SoundManager::soundMan;

ENGINE_DEFINE_COMPONENT(SoundManager)

void SoundManager::Describe(Engine::TypeBuilder<SoundManager>& type) {
    type.Name("Halvex.SoundManager")
        .Field("sounds", &SoundManager::sounds)
        .Field("music", &SoundManager::music)
        .Method("EnableSound", &SoundManager::EnableSound)
        .Method("PauseAdSound", &SoundManager::PauseAdSound)
        .Method("ResumeAdSound", &SoundManager::ResumeAdSound);
}

void SoundManager::OnCreate() {
    // The first manager stays in charge. A second one stops here, with no sources and no
    // subscription to the settings.
    if (soundMan) {
        Engine::Log::Error("More than one SoundManager found in the scene");
        return;
    }
    soundMan = this;
    sfxAudio = gameObject()->AddComponent<AudioSource>();
    sfxAudio->outputGroup(effectsGroup);
    musicAudio = gameObject()->AddComponent<AudioSource>();
    musicAudio->outputGroup(musicGroup);
    musicAudio->loop(true);
    // The change event reports only later changes, so the stored volumes are applied once by hand.
    // For music at 80 percent the group gets 80 / 100 = 0.8.
    OnSettingChanged(Spiralrun::Setting::MusicVolume);
    OnSettingChanged(Spiralrun::Setting::EffectsVolume);
    Spiralrun::PlayerSettings::OnChanged.Add(this, &SoundManager::OnSettingChanged);
}

void SoundManager::OnDestroy() {
    // Takes the same object and method pair as the Add in OnCreate, so no later settings change
    // calls into a destroyed manager.
    Spiralrun::PlayerSettings::OnChanged.Remove(this, &SoundManager::OnSettingChanged);
}

void SoundManager::OnSettingChanged(Spiralrun::Setting setting) {
    using Spiralrun::PlayerSettings;
    constexpr float percent = 100;
    switch (setting) {
        case Spiralrun::Setting::Sound:
            EnableSound(PlayerSettings::SoundOn());
            break;
        case Spiralrun::Setting::MusicVolume:
            MusicVolume(static_cast<float>(PlayerSettings::MusicVolumePercent()) / percent);
            break;
        case Spiralrun::Setting::EffectsVolume:
            EffectsVolume(static_cast<float>(PlayerSettings::EffectsVolumePercent()) / percent);
            break;
        default:
            break;
    }
}

void SoundManager::MusicVolume(float volume) {
    Engine::AudioMixer::SetGroupVolume(musicGroup, volume);
}

void SoundManager::EffectsVolume(float volume) {
    Engine::AudioMixer::SetGroupVolume(effectsGroup, volume);
}

// Guards the calls that play by name: without a manager they log a warning and do nothing.
bool SoundManager::HasManager() {
    if (soundMan) return true;
    Engine::Log::Warning("Attempt to play a sound with no SoundManager in the scene");
    return false;
}

void SoundManager::PlaySfx(const std::string& sfxName) {
    if (!HasManager()) return;
    PlayClip(soundMan->sounds, sfxName, *soundMan->sfxAudio);
}

void SoundManager::PlaySfx(const std::shared_ptr<AudioClip>& clip) {
    PlayOn(*soundMan->sfxAudio, clip);
}

void SoundManager::PlayMusic(const std::string& trackName) {
    if (!HasManager()) return;
    AudioSource& source = *soundMan->musicAudio;
    // PlayOn leaves a clip that is already playing alone, so the rewind is what restarts the
    // current track. The volume is set back because a finished fade leaves it lowered.
    source.time(0);
    source.volume(1);
    PlayClip(soundMan->music, trackName, source);
}

void SoundManager::PauseMusic(float fadeTime) {
    if (fadeTime > 0) {
        soundMan->StartRoutine(soundMan->FadeOutMusic(fadeTime));
    } else {
        soundMan->musicAudio->Pause();
    }
}

void SoundManager::UnpauseMusic() {
    AudioSource& source = *soundMan->musicAudio;
    // A fade pauses the source at a reduced volume, so without this the track would resume almost
    // silent.
    source.volume(1);
    source.UnPause();
}

void SoundManager::EnableSound(bool enable) {
    sfxAudio->mute(!enable);
    musicAudio->mute(!enable);
}

void SoundManager::PauseAdSound() {
    // Only the effects source is asked, since EnableSound gives both sources the same mute state.
    // There is one saved value, so pauses do not nest: each needs its own resume before the next.
    muteStatus = sfxAudio->mute();
    sfxAudio->mute(true);
    musicAudio->mute(true);
}

void SoundManager::ResumeAdSound() {
    sfxAudio->mute(muteStatus);
    musicAudio->mute(muteStatus);
}

void SoundManager::PlayClip(const std::vector<std::shared_ptr<AudioClip>>& clips, const std::string& name,
                            AudioSource& source) {
    for (const auto& clip : clips) {
        // Empty slots in the configured list are skipped, and the first clip with an equal name
        // wins.
        if (clip && clip->name == name) {
            PlayOn(source, clip);
            return;
        }
    }
    Engine::Log::Warning("No sound clip found with name " + name);
}

void SoundManager::PlayOn(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
    // Asking again for the clip that is playing lets it run on. A different clip, or one that has
    // stopped, replaces what the source holds.
    if (source.clip() == clip && source.isPlaying()) return;
    source.clip(clip);
    source.Play();
}

Engine::Routine SoundManager::FadeOutMusic(float fadeTime) {
    const float startVolume = musicAudio->volume();
    const double startTime = Engine::Time::realtimeAsDouble();
    while (true) {
        // The fraction of the fade that has passed. PauseMusic starts this routine only for a
        // positive fadeTime, so the division is defined. With a fade of 2 seconds from volume 0.8,
        // after 0.5 seconds f is 0.25 and the volume becomes 0.6.
        const double f = (Engine::Time::realtimeAsDouble() - startTime) / fadeTime;
        if (f >= 1) {
            musicAudio->Pause();
            co_return;
        }
        musicAudio->volume(static_cast<float>(1 - f) * startVolume);
        co_await Engine::NextFrame();
    }
}

}  // namespace Halvex
