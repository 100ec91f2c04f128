#pragma once
// Phone services behind one narrow interface; the desktop and headless builds each
// provide a backend.
#include <cstdint>
#include <string>

namespace eng {

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void vibrate() = 0;
  virtual bool networkReachable() const = 0;
  virtual void openUrl(const std::string& url) = 0;

  // Local wall clock as 100-ns ticks since 1 January 0001, 00:00 ("local ticks"), as the
  // backend reads it plus any shift set here; never below 0.
  uint64_t localClockTicks() const;
  // Setting or moving the clock is what a player changing the phone's date does; scripts
  // and tests use it to wait hours in no time.
  void setClock(uint64_t ticks);
  void moveClock(int64_t ticks);
  // The real time one frame covers; a backend with no clock of its own advances by it.
  virtual void advanceFrame(double realSeconds) {}

  // How far the local clock runs ahead of UTC, in seconds; a replay carries it so that
  // a UTC date reads the same wherever it plays.
  int64_t utcOffsetSeconds() const { return utcOffset_; }
  void setUtcOffset(int64_t seconds) { utcOffset_ = seconds; }
  // The clock in UTC ticks (the local clock less the offset); never below 0.
  uint64_t utcClockTicks() const;

  // Hands a text (a link) to the player to pass on: the share sheet or the clipboard.
  // Says in the log what became of it; false when nothing could take it.
  virtual bool shareText(const std::string& text) = 0;

  // Opens the player's own game once a shared match has been watched (and flown
  // against): true where the platform does so itself (a page loads again without the
  // link); false where the run should end instead.
  virtual bool openOwnGame() { return false; }

 protected:
  virtual uint64_t deviceClockTicks() const = 0;

 private:
  int64_t clockShift_ = 0;
  int64_t utcOffset_ = 0;
};

// Local clock from the system clock plus the local time-zone offset.
uint64_t systemLocalClockTicks();
// The local time zone's offset from UTC now, in seconds.
int64_t systemUtcOffsetSeconds();
// Local ticks of a calendar date and time (proleptic Gregorian, year 1 to 9999).
uint64_t localTicksOf(int year, int month, int day, int hour, int minute, int second);

// A clock that moves only with the frames run (1/60 s a frame), so that a run from the
// same start reads the same clock when it is played again.
class FrameClock {
 public:
  explicit FrameClock(uint64_t start) : ticks_(start) {}
  uint64_t ticks() const { return ticks_; }
  void advance(double realSeconds);

 private:
  uint64_t ticks_;
  double pending_ = 0;  // below one tick, carried to the next frame
};

// Headless backend: logs what a phone would do; reachability can be set, and the clock
// starts from the system clock and then moves only with the frames run.
class HeadlessDevice : public DeviceServices {
 public:
  void vibrate() override;
  bool networkReachable() const override { return reachable; }
  void openUrl(const std::string& url) override;
  void advanceFrame(double realSeconds) override;
  // Logged and kept in lastShared: there is no one to hand it to.
  bool shareText(const std::string& text) override;

  bool reachable = true;
  int vibrations = 0;
  std::string lastUrl;
  std::string lastShared;

 protected:
  uint64_t deviceClockTicks() const override { return clock_.ticks(); }

 private:
  FrameClock clock_{systemLocalClockTicks()};
};

}  // namespace eng
