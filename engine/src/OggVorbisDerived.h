/*
 * Declares the concrete class that callers reach through the Vemo::COggVorbis interface. Its
 * overrides name a stream by number, while several of the private helpers work on the OggStream
 * object itself, so a number has to be turned into an object between the two layers. The streams
 * and the notify interface are held by raw pointers next to the stream count and the initialised
 * flag.
 */
#pragma once

#include "OggStream.h"
#include "vemo/COggVorbis.h"

// Ogg Vorbis music on numbered streams, each with its own looping buffer and thread.
class COggVorbisDerived final : public Vemo::COggVorbis {
public:
    COggVorbisDerived();

    HRESULT Initialize(unsigned streamCount, unsigned bufferBytes, bool softwareMixing, bool stopOnLostSync,
                       unsigned channels, unsigned sampleRate) override;
    void UpdateFade() override;
    bool Load(int stream, const Vemo::OggLoadParams* params, bool prefillOnOpen, bool prepareAfterStop) override;
    void SetLoopCount(int stream, int count) override;
    void Play(int stream) override;
    void PlayOrResume(int stream) override;
    void PlayWithFade(int stream, int toLevel, unsigned ms, bool keepLevel) override;
    HRESULT Fade(int stream, int fromLevel, int toLevel, unsigned ms, bool keepLevel) override;
    void Stop(int stream) override;
    HRESULT FadeOut(int stream, int fromLevel, unsigned ms, bool keepLevel) override;
    void FadeOutAll(int fromLevel, unsigned ms) override;
    bool SetVolume(int stream, int level) override;
    // The result is an attenuation, not the level that SetVolume takes, so it must not be passed
    // back to SetVolume.
    bool GetVolume(int stream, LONG* attenuation) override;
    LONG GetAttenuation(int stream) override;
    double GetLengthMs(int stream) override;
    unsigned Seek(int stream, double positionMs) override;
    bool IsPlaying(int stream) override;
    bool IsFading(int stream) override;
    bool IsAnyFading() override;
    void RestoreLostBuffers() override;
    void PauseAll(bool resume) override;
    void GetLoopPoints(const char* path, std::uint64_t* loopStart, std::uint64_t* loopEnd) override;
    void Release() override;

    // Tests: how many quarters the stream's thread has written, to mix in step with it.
    unsigned QuartersWrittenForTest(int stream) const;

private:
    bool IsStream(int stream) const;
    HRESULT CreateStream(OggStream& stream, const DSBUFFERDESC& description);
    HRESULT CreateStreamEvents(OggStream& stream);
    HRESULT SetNotifications(OggStream& stream);
    void ApplyLevel(OggStream& stream, int level);
    int FadeStartAttenuation(OggStream& stream, int fromLevel);
    void StopOrReap(int stream);
    OggStream* StopForPlay(int stream);
    // keepFade exists just on this layer: the public Play and PlayOrResume take nothing but the
    // stream number.
    void PlayStream(int stream, bool keepFade);
    void PlayOrResumeStream(int stream, bool keepFade);
    bool EndThread(OggStream& stream);

    // These are raw pointers and the class declares no destructor, so destroying the object frees
    // nothing behind them by itself.
    OggStream* streams;
    IDirectSoundNotify* notify;
    unsigned streamCount;
    bool initialised;
};
