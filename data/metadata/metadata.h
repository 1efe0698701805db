#pragma once
// The game's metadata: one global tree of records (metadata_records.h) filled from two kinds of
// file, both element trees of the form metadata_reader.h describes:
//   "Data\settings\metadata.bin"                          the whole tree, read once at start-up;
//   "data\settings\levels\level_metadata_<NN>.bin"        one level's part, read at each level load.
//
// Game code reads global records at their place in the tree, through views (metadata_views.h):
//   auto feeder = Game::Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.WhiteBearFeeder_4);
// and the level's settings through the Level record after LoadLevelMetadata.
//
// Records are never freed or moved while the program runs; list items are replaced only when their
// list is read again (a new level's file). Main thread only.

#include <cstdint>

#include "data/metadata/metadata_records.h"
#include "runtime/globals.h"
#include "runtime/string.h"

namespace MetadataNative {

// The tree. Built with every record at its defaults before the game starts; emptied at exit.
extern Global<Metadata> gMetadata;

}  // namespace MetadataNative

// Reads "Data\settings\metadata.bin" into the whole tree: every record is reset, then filled from
// the file's "Objects" and "Level" fields. The Level record is marked not valid afterwards (no
// level is loaded). A missing file leaves every record at its defaults; a broken binary file or a
// "Name" that is not text ends the load with GameError naming the file, the records read so far kept.
void LoadGlobalMetadata();

// "data\settings\levels\level_metadata_" + the level number with at least two digits + ".bin":
// level 7 -> "..._07.bin", 100 -> "..._100.bin", -3 -> "..._-3.bin".
String LevelMetadataPath(int32_t level);

// Reads a level's file into the Level record and marks it valid. The record is reset first, so a
// level without a file has every number, truth value, point and list at zero; its strings and its
// enumerations ("Ambient", "Music") keep what the previous level left. Failures as above; the
// level loader catches them.
void LoadLevelMetadata(int32_t level);

// The level is gone: its metadata no longer applies (the Level record's valid byte becomes 0).
void ForgetLevelMetadata();
