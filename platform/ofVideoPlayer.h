#pragma once
// A clip over GStreamer: opens paused on its first frame; every call on an empty player is harmless.
#include "ofConstants.h"
#include "ofTexture.h"
#include <cstdint>
#include <memory>
#include <string>

typedef struct _GstElement GstElement;  // from GStreamer, kept out of this header

class ofVideoPlayer {
public:
    ofVideoPlayer();   // cheap: no pipeline until loadMovie
    ~ofVideoPlayer();  // stops the pipeline synchronously
    ofVideoPlayer(const ofVideoPlayer&) = delete;
    ofVideoPlayer& operator=(const ofVideoPlayer&) = delete;

    // Starts opening the clip (many players open at once) and returns at once. idleMovie looks
    // in on the open without waiting, while isLoaded and the calls that need the opened clip
    // (position, duration, a seek, its size, pixels, texture or a draw of its first frame) wait,
    // bounded, until its first frame is in pixels and texture. A name that is no readable file
    // gives false at once; a file that turns out not to be a clip gives true here and, once that
    // is seen, "ofVideoPlayer couldn't load movie" and an empty player.
    bool loadMovie(const std::string& fileName);
    void closeMovie();
    // Whether the clip opened: an open still going on is waited for (bounded), so a clip whose
    // open fails never counts as loaded, not even while it opens.
    bool isLoaded() const;
    // Waits at most timeoutMs (0: not at all) for an open still going on to end; one that failed
    // says its line then. An open that goes on longer stays pending.
    void waitForOpen(int timeoutMs);
    void setLoopState(int state);   // 1 once (new players), 3 loop
    void idleMovie();               // newest frame into pixels and texture, only when one arrived (none while opening)
    bool isFrameNew() const;        // the last idleMovie took a new frame
    void play();
    void stop();
    void setPaused(bool paused);    // a pause that survives setSpeed and setPosition
    void setSpeed(float speed);     // 0 pauses, negative plays backwards
    float getSpeed() const;         // the rate last set
    void setPosition(float fraction);  // 0..1 of the duration
    float getPosition();            // 0..1; -1 and (once until that changes) "GStreamer: cannot query position" when unreadable
    float getDuration();            // seconds, 0 when unknown
    void setVolume(float volume);   // clamped 0..10, fraction kept, 1 = unity; NaN counts as 0
    float getVolume() const;        // the volume last asked for (1 on an empty player)
    void draw(float x, float y, float w, float h);
    void draw(float x, float y);
    unsigned char* getPixels();     // RGB, rows top first, tightly packed; null before the first frame
    int getWidth() const;
    int getHeight() const;
    ofTexture& getTextureReference();
    // The pipeline behind the player, for tests that follow its lifetime; null while empty
    // (and, for a clip, until a worker has built it). The player keeps ownership.
    GstElement* pipelineHandle() const;
    // How many clips may be opening on workers at once, for tests: 0 holds every open in the
    // queue, a negative number restores the normal count. Returns once the pool has shrunk.
    static void setOpenWorkers(int workers);
    // Starts the clip library's one-time set-up on a worker thread: the first loadMovie then
    // finds it done, or waits for it to finish, instead of doing it itself.
    static void startLibraryInBackground();
    // Opens queued and not yet taken up by a worker, for tests.
    static int queuedOpens();

    int loopState = OF_LOOP_NONE;   // what happens at the end of the clip; kept across loads
    ofTexture texture;              // the newest frame taken by idleMovie
    struct Impl;
    std::unique_ptr<Impl> impl;     // the pipeline and its frame buffer; null while empty

private:
    enum class OpenProgress { Pending, Opened, Failed };
    // How the open stands. waitUntil (monotonic microseconds, 0: no waiting) is the caller's own
    // bound on waiting for its end, on top of the open's bounds: past it the open is still pending.
    OpenProgress followOpen(int64_t waitUntil);
    bool settleOpen(int64_t waitUntil);  // completes an open that ended (frame, duration, volume) or empties a failed one
    bool ready();                   // waits (bounded) for a pending open; false for an empty player
    bool opened();                  // the same without waiting: false while the clip still opens
    void applyVolume();             // gives the wanted volume to the sound branch
    void sync();                    // handles bus messages and applies the wanted rate and play state
    void takeFrame();               // moves a newly decoded frame into pixels and texture
    void seekTo(float fraction, float rate);
    void sayPositionUnreadable();   // the position line, once until the player's state changes

    bool positionErrorSaid = false; // "cannot query position" was printed since the last load or good reading
};
