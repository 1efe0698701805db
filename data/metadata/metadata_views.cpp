/*
 * Serves the animation cached in a caller's slot through two optional hooks.
 */
#include "data/metadata/metadata_views.h"

namespace Game::Metadata {

AnimationFollower gAnimationFollower;

Handle<::Game::Animation> FollowAnimation(Handle<::Game::Animation>& slot, const ::MetadataNative::Animation& source) {
  if (!slot) {
    // Without `create` the slot stays empty, so the next call tries again.
    if (gAnimationFollower.create) slot = gAnimationFollower.create(source);
  } else if (gAnimationFollower.follow) {
    gAnimationFollower.follow(slot, source);
  }
  return slot;
}

}  // namespace Game::Metadata
