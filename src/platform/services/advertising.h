#pragma once
// Rewarded video advertising. There is no ad network here, so the service plays its own
// full-screen advertisement (for this game) with a countdown and a skip button, and reports to
// its listeners as a network's service would: ready, started, finished (finished, skipped or
// failed) and errors, always from the main loop at the start of a frame, never from inside
// Show. Settings make it never ready, fail, skip or report an error, so each path can be
// played and tested; docs/advertising.md tells how a real network plugs in behind this face.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/engine_system.h"

namespace elf {

enum class ShowResult { Failed, Skipped, Finished };

class AdvertisingListener {
 public:
  virtual ~AdvertisingListener() = default;
  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnAdStarted(const std::string& placementId) = 0;
  virtual void OnAdFinished(const std::string& placementId, ShowResult result) = 0;
  virtual void OnAdError(const std::string& message) = 0;
};

// How the built-in advertisement behaves.
enum class AdOutcome {
  Play,        // plays; the player watches to the end or skips
  NeverReady,  // no advertisement ever becomes ready
  Fail,        // showing starts, then fails
  Skip,        // the advertisement is skipped by itself once the skip button shows
  Error,       // showing reports an error
};
ELF_ENUM_NAMES(AdOutcome, {AdOutcome::Play, "play"}, {AdOutcome::NeverReady, "never-ready"}, {AdOutcome::Fail, "fail"},
               {AdOutcome::Skip, "skip"}, {AdOutcome::Error, "error"})

struct AdvertisingSettings {
  AdOutcome outcome = AdOutcome::Play;
  float readyDelay = 1.5f;  // real seconds after start-up or a showing until the next is ready
  float adSeconds = 6;      // length of the advertisement
  float skipAfter = 2;      // the skip button shows this long after the start
  std::vector<std::string> placements{"rewardedVideo"};
  static void describe(TypeBuilder<AdvertisingSettings>& t);
};

// Reads settings from a JSON object ({"outcome": "skip", "readyDelay": 0.5, ...}); unknown
// keys and wrong values are reported in `ctx`.
AdvertisingSettings readAdvertisingSettings(const Json& j, LoadContext& ctx);

class Advertising : public EngineSystem {
 public:
  explicit Advertising(Engine& engine);
  ~Advertising() override;

  void setSettings(AdvertisingSettings settings) { settings_ = std::move(settings); }
  const AdvertisingSettings& settings() const { return settings_; }

  // The game identifier must be the 7-digit number the network gave the game; another value
  // leaves the service uninitialised and reports an error to the listeners.
  void Initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  void AddListener(AdvertisingListener* listener);
  void RemoveListener(AdvertisingListener* listener);
  bool IsReady(const std::string& placementId) const;
  void Show(const std::string& placementId);

  // The advertisement on screen, if one shows (tests tap its skip button).
  SceneObject* screen() const { return screen_.get(); }
  bool showing() const { return bool(screen_); }
  // Ends the showing as the skip button does.
  void Skip();

  void pollInput(Engine& engine) override;

 private:
  enum class Kind { Ready, Started, Finished, Error };
  struct Event {
    Kind kind;
    std::string text;  // placement id or error message
    ShowResult result = ShowResult::Finished;
  };
  bool knownPlacement(const std::string& id) const;
  void post(Kind kind, std::string text, ShowResult result = ShowResult::Finished);
  void deliver();
  void openScreen();
  void updateScreen();
  void endShowing(ShowResult result);
  double now() const;

  Engine& engine_;
  AdvertisingSettings settings_;
  std::string gameId_;
  bool initialized_ = false;
  bool testMode_ = false;
  double readyAt_ = 0;
  bool readyAnnounced_ = false;
  std::vector<AdvertisingListener*> listeners_;
  std::vector<Event> queue_;
  Handle<SceneObject> screen_;
  std::string showingPlacement_;
  double shownAt_ = 0;
  bool skipRequested_ = false;
};

}  // namespace elf
