/*
 * Keeps the books for a sound device that plays nothing, and lets an entity play clips through its
 * world's device. LoadClip turns names into ids that index both the name list and the play counts,
 * while voice numbers index a table of their own. AudioSource makes its voice on the first Play
 * and gives it back on deactivation. Start-up code registers the content part that creates
 * sources.
 */
#include "audio/Audio.h"

#include <algorithm>

#include "content/PartFields.h"
#include "core/Entity.h"
#include "core/Registry.h"
#include "core/World.h"
#include "core/WorldRooms.h"

namespace draug {

HeadlessAudioDevice::HeadlessAudioDevice(std::vector<std::string> knownClips)
    : restricted_(true), known_(std::move(knownClips)) {}

int HeadlessAudioDevice::LoadClip(const std::string& name) {
    if (name.empty()) return -1;
    // With a list given, a name outside it gets -1, which the play calls take as nothing to play.
    if (restricted_ && std::find(known_.begin(), known_.end(), name) == known_.end()) return -1;
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    // The id is the index the name is about to take in clips_, so it is read before the push.
    int id = static_cast<int>(clips_.size());
    clips_.push_back(name);
    ids_[name] = id;
    return id;
}

const std::string& HeadlessAudioDevice::ClipName(int clip) const {
    static const std::string none;
    return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip] : none;
}

void HeadlessAudioDevice::PlayOneShot(int clip, float, SoundCategory) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    Remember(clip, false, true);
}

void HeadlessAudioDevice::Remember(int clip, bool loop, bool oneShot) {
    if (history_.size() == kHistoryKept) history_.pop_front();
    history_.push_back({clips_[clip], loop, oneShot});
    // The counts grow to the number of clips loaded, not by one: with three loaded, a first play
    // of id 1 makes three counts.
    if (playCounts_.size() <= static_cast<size_t>(clip)) playCounts_.resize(clips_.size(), 0);
    ++playCounts_[clip];
}

// Clip ids and voices are left alone, so those held by callers stay good.
void HeadlessAudioDevice::ClearHistory() {
    history_.clear();
    playCounts_.clear();
}

int HeadlessAudioDevice::CreateVoice() {
    voices_.push_back({});
    return static_cast<int>(voices_.size()) - 1;
}

void HeadlessAudioDevice::DestroyVoice(int voice) {
    // The slot is emptied, not erased: voice numbers are indexes, and erasing would shift the
    // later ones.
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice] = {};
}

void HeadlessAudioDevice::PlayVoice(int voice, int clip, bool loop, float, SoundCategory) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) {
        // A missing clip also ends whatever the voice was playing before.
        voices_[voice] = {};
        return;
    }
    voices_[voice] = {clip, true, loop};
    Remember(clip, loop, false);
}

void HeadlessAudioDevice::StopVoice(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

bool HeadlessAudioDevice::VoicePlaying(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].playing;
}

int HeadlessAudioDevice::CountOf(const std::string& clip) const {
    auto it = ids_.find(clip);
    // A clip loaded since the counts last grew has an id past their end and has not been played.
    if (it == ids_.end() || static_cast<size_t>(it->second) >= playCounts_.size()) return 0;
    return playCounts_[it->second];
}

std::string HeadlessAudioDevice::VoiceClip(int voice) const {
    if (!VoicePlaying(voice)) return "";
    // The index is good because PlayVoice marks a voice as playing only with a clip id it has
    // checked.
    return clips_[voices_[voice].clip];
}

AudioSource::~AudioSource() = default;

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    AudioDevice& dev = GetWorld().Audio();
    dev.PlayOneShot(dev.LoadClip(clipName), volume * volumeScale, category);
}

void AudioSource::PlayOneShot(int clipId, float volumeScale) {
    GetWorld().Audio().PlayOneShot(clipId, volume * volumeScale, category);
}

void AudioSource::Play() {
    AudioDevice& dev = GetWorld().Audio();
    // A source that plays nothing but one-shots never takes a voice.
    if (voice_ < 0) voice_ = dev.CreateVoice();
    dev.PlayVoice(voice_, dev.LoadClip(clip), loop, volume, category);
}

void AudioSource::Stop() {
    if (voice_ >= 0) GetWorld().Audio().StopVoice(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ >= 0 && GetWorld().Audio().VoicePlaying(voice_); }

void AudioSource::OnActivated() {
    if (playOnBegin && !started_) {
        // Nothing resets this, so playOnBegin starts the clip once, however often the entity is
        // activated again.
        started_ = true;
        Play();
    }
}

void AudioSource::OnDeactivated() {
    if (voice_ >= 0) {
        GetWorld().Audio().StopVoice(voice_);
        GetWorld().Audio().DestroyVoice(voice_);
        // With -1 the next Play makes a new voice instead of using the destroyed one.
        voice_ = -1;
    }
}

// ---- The content part "audioSource".

namespace {
using nlohmann::json;
using part::CheckKeys;
using part::Get;
using part::ReadNumbers;

void LoadAudioSource(Entity& e, const json& j, LoadContext& ctx) {
    CheckKeys(j, {"clip", "loop", "playOnBegin", "volume", "category"}, ctx, &e, "audioSource");
    auto* a = e.AddComponent<AudioSource>();
    a->clip = Get<std::string>(j, "clip", "", ctx, &e, "audioSource");
    a->loop = Get<bool>(j, "loop", false, ctx, &e, "audioSource");
    a->playOnBegin = Get<bool>(j, "playOnBegin", false, ctx, &e, "audioSource");
    a->volume = Get<float>(j, "volume", 1.0f, ctx, &e, "audioSource");
    std::string cat = Get<std::string>(j, "category", "effects", ctx, &e, "audioSource");
    if (cat == "music") a->category = SoundCategory::Music;
    else if (cat == "effects") a->category = SoundCategory::Effects;
    else ctx.Fail(&e, "audioSource field 'category': expected effects or music");
}

const bool kAudioSourcePart = [] {
    RegisterPart("audioSource", LoadAudioSource);
    // A world without a device from the app plays into a silent one.
    AddWorldSetup([](World& w) {
        // Static, so that it outlives this call; the worlds set up here share the one device.
        static SilentAudioDevice silent;
        WorldRooms::InstallSilentAudio(w, silent);
    });
    return true;
}();

}  // namespace

}  // namespace draug
