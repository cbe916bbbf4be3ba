/*
 * Turns the scene-wide PlaySFX event into playback on the source wired up for that effect.
 * Enabling the component subscribes it and disabling drops the subscription, so in between each
 * raised value goes through SourceFor to a field and from there to Play.
 */
#include "audio/sound_effects.h"

#include "board/game_context.h"
#include "engine/audio/audio_source.h"

namespace halfway {

void SoundEffects::OnEnable() {
    playSFX_ = engine::Connect<&SoundEffects::OnPlaySFX>(Game(*this).soundEffects.PlaySFX, this);
}

void SoundEffects::OnDisable() { playSFX_ = {}; }

Ref<engine::AudioSource>* SoundEffects::SourceFor(SFX value) {
    // There is no default case, so a compiler that checks enum switches can point out a new SFX
    // value that has no source.
    switch (value) {
        case SFX::armCut:
            return &armCutSource;
        case SFX::armDisappear:
            return &armDisappearSource;
        case SFX::blockPush:
            return &blockPushSource;
        case SFX::buttomPress:
            return &buttomPressSource;
        case SFX::doorOpen:
            return &doorOpenSource;
        case SFX::endingClap:
            return &endingClapSource;
        case SFX::endingJingle:
            return &endingJingleSource;
        case SFX::gameCompleteJingle:
            return &gameCompleteJingleSource;
        case SFX::handMove:
            return &handMoveSource;
        case SFX::handNotMove:
            return &handNotMoveSource;
        case SFX::restart:
            return &restartSource;
        case SFX::undo:
            return &undoSource;
        case SFX::woosh:
            return &wooshSource;
    }
    return nullptr;
}

// A value outside the enum, or a field with no source set, is ignored without a log entry.
void SoundEffects::OnPlaySFX(SFX value) {
    Ref<engine::AudioSource>* field = SourceFor(value);
    if (field == nullptr) return;
    // Play restarts a source that is still sounding.
    if (engine::AudioSource* source = field->Get()) source->Play();
}

}  // namespace halfway
