/*
 * Runs a spider that druids drive off the road and that can come back. The flags present and
 * appearing give its three states: present, appearing, and hidden when both are 0. The cast's
 * callbacks raise fade and end in OnDrivenAway, which hides it and starts respawnTimer; Appear
 * begins the return, and Update plays it out until the spider is present again. Both directions
 * share fade, which Opacity turns into what Draw uses.
 */
#include "game/objects/super_spider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/files/file_manager.h"
#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/sprite_animation.h"
#include "runtime/log.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(SuperSpiderEditor, SuperSpider);

namespace {

struct SuperSpiderLook {
  int32_t variant;
  const char* idle;
  const char* action;
  const char* dust;  // the dust's placement record
};
// As the templates have always been: "_ne" (0) shows the "sw" pictures, "_sw" (1) the "ne" ones.
constexpr SuperSpiderLook kLooks[] = {
    {0, "data\\images\\spiders\\superspider\\idle\\sw", "data\\images\\spiders\\superspider\\action\\sw",
     "Objects\\superspider\\sw"},
    {1, "data\\images\\spiders\\superspider\\idle\\ne", "data\\images\\spiders\\superspider\\action\\ne",
     "Objects\\superspider\\ne"},
};

constexpr WorkPlan<SuperSpider> kCast = SpiderCast<SuperSpider>();

}  // namespace

SuperSpider::SuperSpider(SuperSpiderEditor* kind) {
  // Init needs the template's variant to choose the pictures, so a null template is refused before
  // anything is set up.
  if (!kind) ThrowGameError("a super spider needs its template");
  Init(*kind);
}

void SuperSpider::Init(const SuperSpiderEditor& kind) {
  objectInfo = SheetRow(ObjectKind::SpiderObstacle);
  infoKey = String(kInfoKey);
  const SuperSpiderLook& look = VariantRow(kLooks, kind.variant, "SuperSpider");
  pictures.Load(look.idle, look.action, "super spider");
  dust = ParticlesObject::CreateWithRecord(String(kDust), String(look.dust), true);
  if (!fileExists(kDust)) {
    kqLogError("spiders", "super spider: no effect \"%s\"; it comes back without dust", kDust);
  }
  blocksWay = 1;
  present = 1;
  appearing = 0;
  highlightsOnHover = acceptsInput = interactive = 1;
  fade = 0.0f;
  respawnTimer = 0.0f;
  druidJob = 1;
  SetBlockedCells(*this, kPresentCells);
}

void SuperSpider::OnMouseEnter() { isHovered = 1; }

void SuperSpider::OnMouseLeave() { SpiderPointerLeft(*this, pictures); }

void SuperSpider::ApplyPlacement() {
  PlaceOverPictureOrAtRecord(*this, pictures.idleAnimation.Get());
  TellIfOffGrid(*this, "super spider");
}

void SuperSpider::Update(float dt) {
  if (dust) {
    dust->anchorX = x + width * 0.5f;
    dust->anchorY = y + height * 0.5f;
  }
  MapObject::Update(dt);
  if (present) {
    pictures.Step(dt, isHovered != 0, *this);
  } else if (appearing) {
    Animation* action = pictures.currentAnimation.Get();
    // Without an action picture the return ends on the first update, so the spider cannot get
    // stuck halfway.
    if (!action || action->IsFinished()) {
      highlightsOnHover = interactive = 1;
      present = 1;
      appearing = 0;
      pictures.currentAnimation = pictures.idleAnimation;
      if (pictures.currentAnimation) pictures.currentAnimation->Reset();
      if (dust) dust->Stop();
      fade = 0.0f;
    } else {
      action->Update(dt);
      const SpriteAnimation* sprite = action->spriteAnimation.Get();
      // The fade-in is spread over twice the frame count times the frame time: 10 frames of 0.05 s
      // give 1 s, so a step of 0.1 s takes 0.1 off fade. Any fade left when the picture finishes
      // is dropped to 0 above. A cycle of 0 skips the division.
      const float cycle = 2.0f * static_cast<float>(sprite ? sprite->FrameCount() : 1) * action->frameTime;
      fade = cycle > 0.0f ? std::max(0.0f, fade - dt / cycle) : 0.0f;
    }
  } else if (respawnTimer > 0.0f) {
    // Runs only while hidden and may end a little below 0: 0.01 s left and a step of 0.016 s give
    // -0.006, so readers must test for 0 or less.
    respawnTimer -= dt;
  }
}

// At a fade of 0.75 a spider under the cast still shows at 0.5, while a returning one shows at
// about 0.06. The clamp keeps the square root from a negative value.
float SuperSpider::Opacity() const {
  const float shown = std::clamp(1.0f - fade, 0.0f, 1.0f);
  return appearing ? shown * shown : std::sqrt(shown);
}

void SuperSpider::Draw(QuadBatcher& batcher) {
  const bool shown = (present || appearing) && !IsOverlayPass(batcher);
  if (!shown && !PointOutPulseRuns(*this)) return;
  pictures.Draw(batcher, *this, Opacity());
}

// ---- Driven away and back.

void SuperSpider::OrderWork() { OrderStandardWork(*this, kCast); }

void SuperSpider::OnCastStarted(Handle<Task> /*step*/) { acceptsInput = interactive = 0; }

void SuperSpider::OnCastProgress(Handle<Task> step) { fade = ReportProgress(*this, *step); }

void SuperSpider::OnCastFinished(Handle<Task> /*step*/) { OnDrivenAway(); }

void SuperSpider::OnDrivenAway() {
  workProgress = -1.0f;
  // A hidden spider that is being pointed out is therefore drawn at full opacity.
  fade = 0.0f;
  blocksWay = 0;
  present = 0;
  respawnTimer = kRespawnDelay;
  SetBlockedCells(*this, kHiddenCells);
}

void SuperSpider::Appear() {
  // Keeps a second call from restarting a return that is under way.
  if (!IsHidden()) return;
  respawnTimer = kRespawnDelay;
  blocksWay = 1;
  appearing = 1;
  pictures.currentAnimation = pictures.actionAnimation;
  // Every return plays the same animation object; left at its end by an earlier run, it would
  // finish this return on the next update.
  if (pictures.currentAnimation) pictures.currentAnimation->Reset();
  if (dust) dust->Start(0.0f);
  fade = 1.0f;
  PlaySoundAt(*this, SpiderPictures::kSound);
  SetBlockedCells(*this, kPresentCells);
}

}  // namespace Game
