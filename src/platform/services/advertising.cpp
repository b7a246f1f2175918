/*
 * Runs one built-in advertisement at a time and queues what happens to it as events. Initialize
 * and Show change state and post events but call no listener; pollInput announces readiness,
 * advances the screen and then delivers the queue. Initialize must succeed before IsReady can be
 * true, and Show goes ahead only when IsReady is. Delays and the countdown run on real time, not
 * on scaled game time.
 */
#include "platform/services/advertising.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui.h"

namespace elf {

void AdvertisingSettings::describe(TypeBuilder<AdvertisingSettings>& t) {
  t.field("outcome", &AdvertisingSettings::outcome)
      .field("readyDelay", &AdvertisingSettings::readyDelay)
      .field("adSeconds", &AdvertisingSettings::adSeconds)
      .field("skipAfter", &AdvertisingSettings::skipAfter)
      .field("placements", &AdvertisingSettings::placements);
}

AdvertisingSettings readAdvertisingSettings(const Json& j, LoadContext& ctx) {
  AdvertisingSettings s;
  FieldTraits<AdvertisingSettings>::read(j, s, ctx);
  return s;
}

Advertising::Advertising(Engine& engine) : engine_(engine) {}

Advertising::~Advertising() = default;

double Advertising::now() const { return engine_.time().realTime(); }

static bool sevenDigits(const std::string& id) {
  return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Advertising::Initialize(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  if (!sevenDigits(gameId)) {
    // A bad identifier also switches off a service that was initialised earlier.
    initialized_ = false;
    log::error("ADS: the game identifier '{}' is not a 7-digit number; no advertisement will show", gameId);
    post(Kind::Error, "the advertising service has no valid game identifier");
    return;
  }
  if (initialized_) return;  // a second listener initialising keeps the ad already loading
  initialized_ = true;
  // The delay is read here and in Show, so changing the settings later does not move a ready time
  // already set.
  readyAt_ = now() + settings_.readyDelay;
  readyAnnounced_ = false;
  log::info("ADS: initialised for game {}{}", gameId, testMode ? " (test mode)" : "");
}

void Advertising::AddListener(AdvertisingListener* listener) {
  // Null and repeated listeners are ignored, so one listener hears an event once.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Advertising::RemoveListener(AdvertisingListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool Advertising::knownPlacement(const std::string& id) const {
  return std::find(settings_.placements.begin(), settings_.placements.end(), id) != settings_.placements.end();
}

bool Advertising::IsReady(const std::string& placementId) const {
  // False during a showing, so a second Show queues an error instead of opening another screen.
  if (!initialized_ || showing() || settings_.outcome == AdOutcome::NeverReady) return false;
  return knownPlacement(placementId) && now() + kTimeEpsilon >= readyAt_;
}

void Advertising::Show(const std::string& placementId) {
  if (!IsReady(placementId)) {
    post(Kind::Error, "placement '" + placementId + "' is not ready");
    return;
  }
  // The next advertisement loads from now on.
  readyAt_ = now() + settings_.readyDelay;
  // With the defaults, a Show at 10 s sets the next ready time to 11.5 s, but the advertisement
  // runs to 16 s and blocks IsReady until then; Ready goes out on the poll after it closes. A
  // showing that fails or reports an error restarts the delay too.
  readyAnnounced_ = false;
  if (settings_.outcome == AdOutcome::Error) {
    post(Kind::Error, "the advertisement could not be loaded");
    return;
  }
  post(Kind::Started, placementId);
  // Listeners get Started and then Finished with Failed, and no screen opens.
  if (settings_.outcome == AdOutcome::Fail) {
    post(Kind::Finished, placementId, ShowResult::Failed);
    return;
  }
  // These three are set before openScreen, which calls updateScreen, and that reads the start time
  // and the skip flag.
  showingPlacement_ = placementId;
  shownAt_ = now();
  skipRequested_ = false;
  openScreen();
}

void Advertising::Skip() {
  // Only a flag is set, so the screen is not destroyed inside its own button's callback; the next
  // updateScreen ends the showing. A request before skipAfter is dropped, not remembered.
  if (showing() && now() + kTimeEpsilon >= shownAt_ + settings_.skipAfter) skipRequested_ = true;
}

void Advertising::post(Kind kind, std::string text, ShowResult result) {
  queue_.push_back({kind, std::move(text), result});
}

void Advertising::pollInput(Engine&) {
  if (initialized_ && !readyAnnounced_ && IsReady("rewardedVideo")) {
    // Set at once so that Ready is posted once per loaded advertisement, not on every poll.
    readyAnnounced_ = true;
    for (const std::string& p : settings_.placements) post(Kind::Ready, p);
  }
  // Runs before delivery, so the Finished event of a closing screen goes out in the same poll.
  if (showing()) updateScreen();
  deliver();
}

// Listeners may add or remove listeners, or show again, while being told: work on copies.
void Advertising::deliver() {
  std::vector<Event> events;
  // Events posted by listeners land in the emptied queue and wait for the next poll, so a listener
  // that calls Show again cannot keep this loop running.
  events.swap(queue_);
  for (const Event& e : events) {
    std::vector<AdvertisingListener*> listeners = listeners_;
    for (AdvertisingListener* l : listeners) {
      // An earlier listener may have removed this one, and it may no longer exist. One added
      // during an event first hears the next event.
      if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
      switch (e.kind) {
        case Kind::Ready:
          l->OnAdReady(e.text);
          break;
        case Kind::Started:
          l->OnAdStarted(e.text);
          break;
        case Kind::Finished:
          l->OnAdFinished(e.text, e.result);
          break;
        case Kind::Error:
          l->OnAdError(e.text);
          break;
      }
    }
  }
}

void Advertising::endShowing(ShowResult result) {
  if (SceneObject* s = screen_.get()) engine_.destroy(*s);
  screen_.reset();
  // The placement is posted before it is cleared, since the event needs its name.
  post(Kind::Finished, showingPlacement_, result);
  showingPlacement_.clear();
}

namespace {
RectTransform& rect(SceneObject& o, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
  auto& r = o.addComponent<RectTransform>();
  r.anchorMin = aMin, r.anchorMax = aMax, r.anchoredPosition = pos, r.sizeDelta = size;
  return r;
}
Text& label(Engine& e, SceneObject& parent, const char* name, std::string text, int size, Vec2 pos, Color color) {
  SceneObject& o = e.createObject(name, &parent);
  rect(o, {0, 0.5f}, {1, 0.5f}, pos, {-40, float(size) * 1.6f});
  auto& t = o.addComponent<Text>();
  t.text = std::move(text), t.fontSize = size, t.alignment = TextAnchor::MiddleCenter, t.color = color;
  // Captions let touches through to what lies beneath, such as the skip button.
  t.raycastTarget = false;
  return t;
}
}  // namespace

// The advertisement of the game itself: drawn over everything, and it takes every touch.
void Advertising::openScreen() {
  Engine& e = engine_;
  SceneObject& root = e.createObject("Advertisement");
  // If a scene load removed the screen, updateScreen would return early and Finished would never
  // be posted.
  e.keepAcrossLoads(root);
  auto& canvas = root.addComponent<Canvas>();
  canvas.sortingOrder = 1000;
  root.addComponent<RectTransform>().stretch();
  root.addComponent<UiImage>().color = {0.06f, 0.12f, 0.08f, 1};
  label(e, root, "Title", "ELF <color=#7CFC00>MAZE</color>", 64, {0, 120}, Color::white());
  label(e, root, "Tagline", "Steer the elf through the woods. Grab the coins. Mind the witch.", 26, {0, 40},
        {0.85f, 0.92f, 0.8f, 1});
  label(e, root, "Countdown", "", 24, {0, -60}, {1, 0.84f, 0.3f, 1});
  SceneObject& skip = e.createObject("Skip", &root);
  rect(skip, {1, 1}, {1, 1}, {-110, -60}, {180, 64});
  skip.addComponent<UiImage>().color = {0.25f, 0.5f, 0.3f, 1};
  auto& button = skip.addComponent<Button>();
  button.onClickListeners.add(Callback::from([this] { Skip(); }));
  label(e, skip, "Label", "Skip", 28, {0, 0}, Color::white()).object().getComponent<RectTransform>()->stretch();
  // Hidden until updateScreen finds that skipAfter has passed.
  skip.setActive(false);
  // The handle must be set first: updateScreen does nothing without it.
  screen_ = Handle<SceneObject>(root);
  updateScreen();
}

void Advertising::updateScreen() {
  SceneObject* s = screen_.get();
  if (!s) return;
  double elapsed = now() - shownAt_;
  bool canSkip = elapsed + kTimeEpsilon >= settings_.skipAfter;
  // A skip is tested before the end, so one requested just as the time runs out still counts as
  // Skipped. Both returns leave at once because the screen is being destroyed.
  if (skipRequested_ || (canSkip && settings_.outcome == AdOutcome::Skip)) return endShowing(ShowResult::Skipped);
  if (elapsed + kTimeEpsilon >= settings_.adSeconds) return endShowing(ShowResult::Finished);
  // Rounds up: of 6 s, 0.2 s elapsed leaves 5.8 and shows 6. The tolerance keeps 5.00001 from
  // showing 6, and the check above means the last number shown is 1.
  int left = int(std::ceil(settings_.adSeconds - elapsed - kTimeEpsilon));
  for (Transform* c : s->transform().children()) {
    SceneObject& child = c->object();
    // Children are found by the names openScreen gave them, so a rename must be made in both
    // places.
    if (child.name() == "Countdown") child.getComponent<Text>()->text = "Your reward in " + std::to_string(left);
    if (child.name() == "Skip" && canSkip && !child.activeSelf()) child.setActive(true);
  }
}

}  // namespace elf
