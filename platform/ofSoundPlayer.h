#pragma once
// A whole-file sound (wav, ogg, mp3) over GStreamer; several players sound at once.
#include <memory>
#include <string>

typedef struct _GstElement GstElement;  // from GStreamer, kept out of this header

class ofSoundPlayer {
public:
    ofSoundPlayer();
    ~ofSoundPlayer();
    ofSoundPlayer(const ofSoundPlayer&) = delete;
    ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

    // Releases the previous sound; false and "ofSoundPlayer: Could not load sound file %s" on failure.
    bool loadSound(const std::string& fileName, bool stream = false);
    void unloadSound();
    void play();                     // from the beginning, once; nothing without a sound
    void stop();                     // keeps the sound loaded
    void setPosition(float fraction);  // only while playing
    float getPosition();             // fraction while playing, 0 otherwise
    bool getIsPlaying();
    void setVolume(float volume);    // 0..1, above 1 full; stored for later plays
    void setPan(float pan);          // 0 left .. 0.5 centre .. 1 right
    void setLoop(bool loop);
    void setSpeed(float speed);
    bool isLoaded() const;
    // The pipeline behind the player, for tests that follow its lifetime; null while empty
    // (and, for a clip, until a worker has built it). The player keeps ownership.
    GstElement* pipelineHandle() const;

    float volume = 1.0f;             // stored volume
    float pan = 0.5f;                // stored pan
    bool loop = false;               // restart at the end
    struct Impl;
    std::unique_ptr<Impl> impl;      // the decoder pipeline; null without a sound

private:
    // Empties the bus before a new run; false when an error was among what it held.
    bool dropEndsOfEarlierRuns();
};

// Closes the sound library at exit.
void ofSoundShutdown();
