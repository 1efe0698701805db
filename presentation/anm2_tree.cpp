// The node tree: copies, random instances, end times, track order and clearing.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/sound/sound_lib.h"
#include "presentation/anm2_engine.h"
#include "presentation/anm2_node.h"
#include "runtime/log.h"

// The root flag is the one thing Clone passes through the constructor; it fills in the rest
// afterwards.
N_Animation::N_Animation(int32_t root) : rootFlag(root) {
  children.Reserve(5);
}

N_Animation::~N_Animation() { Clear(); }

// Channel numbers start at 1, so number 1 gives channels[0]; 0 or a number above kChannelCount
// gives null, which the caller must check.
PtrList<N_Key>* N_Animation::Channel(int32_t number) {
  return number >= 1 && number <= kChannelCount ? &channels[number - 1] : nullptr;
}

const PtrList<N_Key>* N_Animation::Channel(int32_t number) const {
  return number >= 1 && number <= kChannelCount ? &channels[number - 1] : nullptr;
}

// Font and image go back to the engine and their pointers become null, so the destructor can run
// this again after an explicit call without releasing them twice.
void N_Animation::Clear() {
  StopSounds(false);
  Anm2Engine& engine = anm2Engine();
  if (font) engine.ReleaseFont(font);
  font = nullptr;
  if (image) engine.ReleaseSprite(image);
  image = nullptr;
  name.clear();
  textKey.clear();
  fontName.clear();
  imageName.clear();
  delete mask;
  mask = nullptr;
  for (PtrList<N_Key>& channel : channels) channel.DeleteAll();
  playTracks.DeleteAll();
  children.DeleteAll();
  instances.DeleteAll();
  worldMatrix.SetIdentity();
  inverseWorldMatrix.SetIdentity();
}

// Makes a deep copy of the node, its keys, tracks and children, which the caller then owns.
// Instances are not copied, and with skip neither is instanceCount. The top copy's parent is left
// for the caller to set; only the copies below it are linked here.
N_Animation* N_Animation::Clone(int32_t counter, bool skip, bool rename) {
  // This changes the original's counter, so repeated clones get new numbers. With objectCounter 3
  // and counter 7 it becomes 8, the copy is named "Object8" and the original ends at 9.
  if (objectCounter < counter) objectCounter = counter + 1;
  auto copy = std::make_unique<N_Animation>(rootFlag);
  if (rename) {
    char text[32];
    std::snprintf(text, sizeof text, "Object%d", objectCounter);
    copy->name = text;
  } else {
    copy->name = name;
  }
  ++objectCounter;

  copy->horizontalAlignment = horizontalAlignment;
  copy->verticalAlignment = verticalAlignment;
  copy->normalBlending = normalBlending;
  copy->visible = visible;
  copy->kind = kind;
  copy->loop = loop;
  copy->frameCount = frameCount;
  // A copy draws as its original does: its clipping and text layout come along too.
  copy->clipChildren = clipChildren;
  copy->textWrap = textWrap;
  copy->textLineFactor = textLineFactor;
  copy->byte17 = byte17;
  if (!skip) copy->instanceCount = instanceCount;
  const char* folder = baseFolder ? baseFolder->c_str() : nullptr;
  copy->SetImage(imageName.empty() ? nullptr : imageName.c_str(), folder);
  copy->SetFont(fontName.empty() ? nullptr : fontName.c_str(), folder);
  copy->textKey = textKey;
  copy->textIndex = textIndex;
  for (int32_t c = 0; c < kChannelCount; ++c) {
    copy->channels[c].Reserve(copy->channels[c].Count() + channels[c].Count());
    for (const N_Key* key : channels[c]) copy->channels[c].Push(key->Clone());
  }
  copy->playTracks.Reserve(playTracks.Count());
  for (const PlayTrack* track : playTracks) copy->playTracks.Push(track->Clone());

  for (N_Animation* child : children) {
    N_Animation* childCopy = child->Clone(objectCounter, skip, rename);
    childCopy->parent = copy.get();
    copy->children.Push(childCopy);
    // The lower of the two counters moves one past the higher, and equal ones raise the parent
    // copy: 4 and 4 leave it at 5.
    if (childCopy->objectCounter < copy->objectCounter) {
      childCopy->objectCounter = copy->objectCounter + 1;
    } else {
      copy->objectCounter = childCopy->objectCounter + 1;
    }
  }
  // Until this release the unique_ptr owns the copy, so an exception on the way frees what was
  // built.
  return copy.release();
}

// Sizes are summed bottom-up: each node starts as one node with its own keys and adds its
// children's totals. Instances are left out.
void N_Animation::CountSubtrees() {
  subtree_ = {1, 0};
  for (const PtrList<N_Key>& channel : channels) subtree_.keys += channel.Count();
  for (N_Animation* child : children) {
    child->CountSubtrees();
    subtree_.nodes += child->subtree_.nodes;
    subtree_.keys += child->subtree_.keys;
  }
}

// Entry point for a whole tree: one budget is shared by everything below. A null state or a node
// already instantiated changes nothing.
void N_Animation::Instantiate(uint32_t* state) {
  if (!state || instantiated) return;
  CountSubtrees();  // once: a copy's size is its original's
  InstanceBudget budget{kMaxInstanceNodes, kMaxInstanceKeys};
  Instantiate(state, budget);
}

void N_Animation::Instantiate(uint32_t* state, InstanceBudget& budget) {
  if (!state || instantiated) return;
  instances.DeleteAll();
  int32_t count = instanceCount > 0 ? instanceCount : 0;
  if (count > 0) {
    // The copies made here and below count their nodes and their keys against the budget.
    const int64_t allowed = std::min(budget.nodes / std::max<int64_t>(subtree_.nodes, 1),
                                     subtree_.keys > 0 ? budget.keys / subtree_.keys : INT64_MAX);
    // The tighter limit wins: with 1000 nodes and 500 keys left, a subtree of 30 nodes and 20 keys
    // allows min(33, 25) = 25 copies. A subtree without keys is limited by nodes alone.
    if (count > allowed) {
      kqLog("anm2", "\"%s\": %d copies of %lld nodes with %lld keys are too many; %lld are made", name.c_str(), count,
            static_cast<long long>(subtree_.nodes), static_cast<long long>(subtree_.keys),
            static_cast<long long>(allowed));
      count = static_cast<int32_t>(allowed);
    }
    // Charged before the recursion below, so nested nodes see only what is left.
    budget.nodes -= count * subtree_.nodes;
    budget.keys -= count * subtree_.keys;
  }
  instances.Reserve(count);
  // The copies must be made before the loop below moves this node's keys; otherwise each would
  // start from values already shifted and be shifted again.
  for (int32_t i = 0; i < count; ++i) instances.Push(Clone(objectCounter, true, true));
  for (N_Animation* instance : instances) instance->Instantiate(state, budget);
  instantiated = 1;

  // Each value moves by a random amount in [-range, +range).
  static constexpr int32_t kOrder[] = {kAnm2X,     kAnm2Y,        kAnm2Width, kAnm2Height,
                                       kAnm2Alpha, kAnm2Rotation, kAnm2Scale, kAnm2Phase};
  // One random sequence serves the whole tree, so the order of channels, keys and nodes decides
  // which key gets which number. Changing it changes the picture for the same starting state.
  for (const int32_t number : kOrder) {
    for (N_Key* key : channels[number - 1]) {
      key->baseValue = key->value;
      *state = *state * 214013u + 2531011u;
      // Fifteen bits give r from 0 to 32767. With a range of 10, r = 0 moves the value by -10,
      // 16384 by 0 and 32767 by about +9.9994. A key with range 0 still uses up a number.
      const int32_t r = static_cast<int32_t>(*state >> 16 & 0x7FFFu);
      key->value = static_cast<float>(r) * (2.0f * key->randomRange) / 32768.0f - key->randomRange + key->value;
    }
  }
  for (N_Animation* child : children) child->Instantiate(state, budget);
}

float N_Animation::ComputeEndTime() {
  float end = 0.0f;
  for (const PtrList<N_Key>& channel : channels) {
    if (!channel.IsEmpty() && channel.Last()->time > end) end = channel.Last()->time;
  }
  for (N_Animation* child : children) {
    const float childEnd = child->ComputeEndTime();
    if (childEnd > end) end = childEnd;
  }
  // Instances do not count towards the end, but loop at the length of their own keys.
  for (N_Animation* instance : instances) instance->ComputeEndTime();
  loopLength = end;
  return end;
}

// Picks the earliest remaining track each round. For start times of 0 or more, the strict
// comparison keeps tracks with equal starts in their old order.
void N_Animation::SortTracks() {
  PtrList<PlayTrack> sorted(playTracks.Count());
  while (!playTracks.IsEmpty()) {
    int32_t best = -1;
    float bestStart = -1.0f;
    for (int32_t i = 0; i < playTracks.Count(); ++i) {
      const float start = playTracks[i]->startTime;
      if (best < 0 || bestStart < 0.0f || start < bestStart) {
        best = i;
        bestStart = start;
      }
    }
    sorted.Push(playTracks[best]);
    playTracks.RemoveAt(best);
  }
  playTracks = std::move(sorted);
}
