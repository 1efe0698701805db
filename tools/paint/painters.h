#pragma once
// The painters of the picture tools: each paints one kind of thing into a rectangle of a canvas
// (tools/paint/canvas.h), set by key=value words. The animation writer's recipes paint frames with
// them, the picture recipes whole pictures (tools/paint/recipe.h).
//
// A painter draws with the rectangle's corner as its origin and its width and height as its size;
// backgrounds (gradient, grass, sea) go on past the rectangle over the whole canvas, and hills
// down past its bottom. Colours are RRGGBB or RRGGBBAA, lists of numbers are separated by commas,
// a seed picks a painter's random choices. The phase (0 .. 2 pi over an animation's frames) moves
// what moves. Every key may be left out.
//
// Figures:
//   worker    a worker: facing=s|n|ne|e|se|sw|w|nw, pose=idle|run|carry|build|action|axe|pick|
//             talk|wait|sword|happy1|happy2 (a loop over the frames; the axe and the pick strike
//             on frame 5 of 8), colour (tunic), ground_shadow=1|0 (its shadow under it)
//   druid     a druid in a hooded robe with a staff: facing=s|n|ne|e|se|sw|w|nw,
//             pose=stand|run|cast|dig (a loop over the frames: the feet come down on frames 2, 5,
//             8 and 11 of 12, the spell on frame 1 of a cast, the hands in the earth on 1 and 5 of
//             a dig), part=figure|magic (the figure, or the spell's glow about its staff's head in
//             the same pose), colour (the robe; the glow for part=magic), ground_shadow=1|0
//   bear      the druid's bear on four legs: facing=s|n|ne|e|se|sw|w|nw, pose=idle|run|dig|fun
//             (a loop over the frames: breathing, a gallop, scraping at a heap of earth, sitting up
//             pawing at the air), part=figure|butterfly (the bear, or the butterfly it plays with,
//             fluttering above its head in the same pose), ground_shadow=1|0
//   glow      a soft disc pulsing over the frames: colour
//   star      a five-pointed star turning over the frames: colour, outline (a colour; none without)
// Interface, in warm wood and parchment:
//   panel     a framed panel: style=parchment|wood (its face), radius, rim (the frame's width),
//             shadow=1|0, glow (0 .. 1: a golden glow about it, the pointer over it), seed
//   button    a wooden button with a parchment face: state=normal|over|pressed|innactive, radius,
//             rim, seed
//   bar       a progress bar across the rectangle: part=frame|fill|shine (the whole bar, the
//             fill of its channel alone, a highlight for the channel), full=0|1 (the frame's
//             channel filled), fill (its colour), rim, seed
//   ribbon    a banner with folded ends: colour, edge (its stripes)
//   separator a gold line across the rectangle, thinning to its ends, a diamond in its middle:
//             colour
// Frames the game assembles from pieces (any slice along a straight piece is the same slice):
//   window    a dialog window: part=frame|inner|light (the wooden frame, the parchment inside it,
//             the glow about its outline); top, bottom (the bands), side (the beams), radius, cast
//             (the top band's shadow), edge (how far in the parchment darkens), rise (how far it
//             darkens above the bottom band), plates=1|0, lashing=1|0, lashing_out, glow, seed
//   field     a recessed field in a thin ink line, darker towards its rim: face (a colour), edge,
//             radius
//   plank     a wooden band across the rectangle, grain along it, a trim line at its top: light,
//             dark, trim (colours), seed
// Icons:
//   icon      a glyph with an ink outline: kind (apple, arrow, axe, check, clock, coins, cross, drop,
//             druid, figure, hammer, hourglass, house, logs, menu, pick, side_arrow (pointing
//             left), speed, star, star_slot, stones, token, worker, x2), badge=none|parchment|green|red|blue|gold|wood (a round
//             badge under it), scale (the glyph's share of the rectangle), grey=1|0
// Things on a level, in the pieces the game draws them from:
//   oak       an oak standing on the rectangle's bottom middle: part=trunk|crown1|crown2|shadow|
//             stump (the back and the front of its crown, which the game sways apart), seed
//   hall      the main building, a log hall with a lean-to (the flag's socket at 35, 70 of
//             160 x 128): part=building|broken|snow (the snow on its roofs), seed
//   sawmill   the sawmill, a plank shed with a frame saw under its lean-to, in a 160 x 128 scene:
//             part=building|broken|snow|snow_broken|decoration|idle|work (the saw bench at rest,
//             or sawing over the frames), seed
//   sawmill2  the improved sawmill, an open workshop with a circular saw, same scene:
//             part=building|broken|snow|snow_broken|decoration|worker|saw|wood|fence|roll_static|
//             saw_static (the moving pieces over the frames), seed
//   stonepit  the stone pit, a cliff with a hollow and a tool shelter, same scene:
//             part=building|broken|snow|snow_broken|decoration|fence|rock (a boulder standing on
//             the rectangle's bottom middle), seed
//   pithead   the improved stone pit, a timber tower over a shaft, same scene:
//             part=building|broken|snow|snow_broken|decoration, or its cage in a 36 x 72 column:
//             part=elevator|down|up (at rest at the top, going down or coming up over the frames)
//   cottage   a house under a gabled roof, its door in the middle, a chimney on the right:
//             style=1..6 (thatched cottage, timber house, stone house, farmhouse, manor, guild
//             hall), part=building|broken|snow|snow_broken|decoration (the snow on its roof, whole
//             or broken; the Christmas lights along its eaves), seed
//   fishingnet a fishing net strung between two poles off a small platform: part=idle|platform|
//             idle_rings|ready_fish|full|full_fish|full_rings (the net in the water, the rings about
//             it, a fish leaping in over the frames, the net lifted full, its fish, its splashes),
//             facing=ne|se (where the net reaches from the platform), winter=1|0 (frosted fish)
//   farm      the farm, a red barn beside a fenced field (144 x 112, its foot line 8 above the
//             bottom): part=building|broken|snow|snow_broken|decoration|foundation|flag, and the
//             field's clips part=idle|work|pause (wheat swaying, a scythe sweeping, sheaves), seed
//   windmill  the improved farm, a stone mill under a wooden cap (144 x 144): part=building|broken|
//             snow|snow_broken|decoration|foundation|flag, seed
//   sails     the windmill's cross of four lattice sails about its hub, face on
// The world map:
//   flag      a flag on a pole, its foot at the bottom, its cloth waving over the frames: colour,
//             trim, text (a letter or two on the cloth)
//   mappoint  a level point: kind=open|done|locked|bonus|stars, hover=1|0
//   landmark  a landmark standing on its shadow at the bottom middle: kind=bear|gate|house|ship|
//             statue|totem|tower|tree|white_bear|snake|chest|fight, grey=1|0 (its faded form)
//   halo      a soft glow filling the rectangle's ellipse: colour, strength
//   vignette  the edges darkened over reach, a gold line inset by inset
//   compass   a compass rose
//   marker    a mark on the ground: kind=ring (a glowing ellipse, its band `width` wide) or dot;
//             colour
// Land, in fresh greens and blues:
//   gradient  kind=vertical|radial, from, to (radial: from the rectangle's centre to its corners)
//   sun       a sun in its halo: colour
//   clouds    flat clouds: count, seed, colour
//   hills     a ridge of hills across the rectangle: seed, top, bottom (colours down the slope),
//             rise (how high the ridge climbs, a share of the height), waves (ridges across),
//             outline=1|0
//   lake      a lake with a sandy shore: seed, colour
//   road      a sandy road through points=x,y,x,y,... (at least two), width=start,end; colour, seed
//   forest    trees standing in the rectangle, the far ones smaller: count, seed, size (the
//             tallest height), kind=mixed|round|pine, season=summer|autumn|winter
//   tree      one tree standing at the bottom middle, as tall as the rectangle: kind=round|pine,
//             season
//   house     a cottage: walls, roof (colours)
//   grass     a meadow: seed, colour, tufts and flowers (each per 10,000 square units)
//   sea       open water with small waves: seed, colour
//   caustics  water's light on its bed, white lines on black, tiling across the rectangle: cells
//             (across it), frame, frames (the frame of a loop), seed
//   ice       a translucent slab of ice over the upper three quarters, icicles below: seed
//   lot       a building lot marked out by stakes and a rope: part=ground|stone|snow|table (the
//             for-sale sign on its post), seed
//   river     a river with sandy banks through points=x,y,x,y,... (at least two),
//             width=start,end; colour, seed
//   ridge     a band of rock with boulders through points=..., width=start,end; seed
//   hedge     a hedgerow of round bushes along straight lines through points=x,y,..., width, seed,
//             season (winter: snow on the bushes)
//   isles     water over everything painted so far but the islands of ellipses=cx,cy,rx,ry,...,
//             with their beaches: colour, seed
//   islands   land in the rectangle with shallows and sand around it, woods and peaks on it: seed,
//             level (0 .. 1; less land above 0.5), scale (units across a feature), trees, peaks
// Marks:
//   emblem    a round badge in a studded ring: kind=land|book, ring (its colour)
//   quest     a story character's quest marker: a gold "!" over a glow, bobbing once over the
//             frames, its shadow at the rectangle's bottom: colour
//   text      a line of lettering centred in the rectangle (tools/paint/text.h): text, face (a
//             DejaVu file name), size (the em), spacing (ems after each letter), top, bottom
//             (the letters' colours), outline (a colour), outline_width, shadow (a colour)
// Keepsakes, the main menu's tokens of the story comics, standing on the rectangle's bottom middle:
//   keepsake  kind=ship|chest|statue|yule|keep|trickster, ghost=1|0 (only a pale silhouette)
// Crossings, running along the rectangle's width (turn=90: down its height):
//   crossing  kind=bridge|port|deck|stair|fence|fence2|stonebridge|shipplace (a wooden bridge with
//             rails, a long one on pilings, a bare deck, a stair climbing along, a fence, a
//             palisade, a stone bridge with parapets, a landing stage), part=intact|broken|snow
//             (gaps, tilted planks and fallen rails; the snow lying on it, alone), turn, seed
//   pontoon   one cell of a floating bridge: part=cell|broken|reversed (the raft of logs, or where
//             one is still to be laid: ripples, a buoy and loose logs drifting either way)
//   ropebridge a rope bridge between two pairs of posts: stage=broken|first|second|repaired (one
//             rope down in the water, then a third, two thirds and all of its planks), seed
// Any painter at an angle:
//   turned    painter=NAME, span=L,B, angle (degrees anticlockwise), and that painter's keys: its
//             picture of L x B turned about its middle, in the middle of the rectangle (a crossing
//             of angle 45 rises to the right, one of 135 to the left)
// The marshes and falls of the north, filling the rectangle:
//   isle      a tussock in the rectangle's ellipse, a rim of wet sand and reeds round it: colour
//             (the grass), seed
//   waterfall water falling over a rock ledge into a pool of foam, its streaks running down over
//             the frames: seed
// Weather particles, pale and soft-edged, filling the rectangle:
//   raindrop  a falling drop's streak, its head at the bottom: kind=single|cluster (a few streaks
//             of different lengths), colour, seed
//   flake     a six-armed snow crystal in a soft glow: colour
//   puff      a soft round cloud, densest in its middle: colour, seed
// Treasures, filling the rectangle:
//   chest     a treasure chest from the front, its foot on the bottom edge, its lid hinged at the
//             back: over the frames it opens, frame i of steps (default 6) i / (steps - 1) open
//   questitem a reward: kind=food_token|wood_token|stone_token|silver_token|gate_key|gem_green|
//             gem_yellow|ring
// What the workers find and gather, standing on the rectangle's bottom edge (the pieces of one
// object in rectangles of one size, drawn at one place):
//   berrybush a berry bush: part=empty|berries|snow|shadow (the leafy mound, the berries on it,
//             the snow lying on it, its shadow on the ground)
//   mushrooms a mushroom field: part=field|caps (the bare patch, the mushrooms growing on it)
//   nest      a bird's nest: part=empty|eggs|shadow
//   questchest a quest chest: part=land|water|reflection (floating, its lower part in the water;
//             the wavering reflection under it)
//   cratebox  a wooden crate: part=box|snow
//   present   a wrapped present tied with a ribbon: look=0..4 (its paper and ribbon)
//   tool      a lost tool lying on the ground: kind=pick|spade|hammer, outline=1|0 (only the
//             pale print it leaves)
//   flowers   a clump of flowers among their leaves: colour=red|pink|blue
// The winter quests:
//   yeti      the yeti, a big white figure on two legs: facing=s|n|ne|e|se|sw|w|nw,
//             pose=idle|special|power|walk (a loop over the frames: breathing, a yawn with the
//             arms stretched up, drumming its chest, a heavy walk), ground_shadow=1|0
//   snowman   the snowman at stage=0..3 (a heap of snow, the big ball, two balls, the finished
//             figure), look=0..2 (the heap's and the finished figure's three looks)
//   cavestones a pile of snow-capped boulders standing on the bottom middle: seed
//   snowfield snow lying over the whole rectangle, soft drifts in it: colour, seed
// Fires and what burns, filling the rectangle:
//   campfire  a fire place in its ring of stones: part=empty|burnt|snow|snow_place (fresh logs,
//             charred logs with embers, the snow drift over it, the wet ground the melt leaves), seed
//   lavastone a lava stone: part=stone|lava (the dark rock, or the glowing pool under it), seed
//   magictree the cave's magic tree on the bottom middle: part=tree|crown (the bare trunk and
//             boughs, or the green crown that grows back on them), seed
// Gates, keys and ruins:
//   frozenkey a golden key frozen in a block of ice: stage=0|1|2 (whole, chopped, the last shards),
//             seed
//   endgate   the tutorial's end gate in its scene, its foot along the bottom: part=animation|left|
//             right|shadow (the wings swinging open over the frames, the two pillars, the shadow),
//             steps (frames of the opening, default 6)
//   tower     a stone tower on the bottom middle: part=tower|broken|snow, look=0|1, seed
//   statue    a stone figure on its plinth: stage=0..3 (the feet, to the waist, to the shoulders,
//             whole with its sword)
// Scenery on the levels, filling the rectangle:
//   bird      a bird seen from the side flying right, its wings beating over the frames (up on
//             frame 0, spread on the next): kind=owl|eagle|white_owl|bat, dive=1|0 (diving down
//             to the right at 45 degrees)
//   wavelet   a curl of foam on the water, its crest along the top: seed
//   geyser    a geyser's mound of crust with its steaming pool on the bottom middle, or the shadow
//             it casts: part=geyser|shadow, winter=1|0, seed
//   wreck     a rowing boat lying on its side in the water, or a piece of its cargo afloat:
//             part=boat|barrel|crate|sack|oar, seed
//   critter   a small animal of the scenery on its feet (3 units above the bottom middle):
//             kind=elk|goose|hedgehog|stoat|rabbit|frog|lizard|eagle|butterfly, facing=s|n|ne|e|se|
//             sw|w|nw, pose=idle|walk|eat|look|action|jump (a loop over the frames), colour (its
//             coat), ground_shadow=1|0
//   eyrie     the eagle's heap of sticks on the bottom middle: part=nest|snow (the snow on it), seed
//   boulder   a grey stone on the bottom middle: part=stone|shadow (what it casts), seed
//   tuft      a tuft of grass swaying over the frames: part=tuft|shadow, colour, seed
// The druids' magic:
//   totem     an element totem standing on the bottom middle: kind=water|fire|air|nature,
//             part=totem|active|shadow|snow|moss|stone (the carved pole; its lit carving alone, to
//             lay over it; its ground shadow; the snow, moss or stones over it), seed
//   magicplant kind=flowers|crystal (a patch of magic flowers, or a crystal cluster out of a rock,
//             on the bottom middle), colour, seed
// The herding levels:
//   sheep     a woolly sheep on four legs: facing=s|n|ne|e|se|sw|w|nw, pose=idle|eat|run (a loop
//             over the frames: breathing with an ear flick, grazing head down, a trot)
//   sheep_food hay and turnips heaped in the trough of the bear painters (same rectangle): seed
// The druids' quests, filling the rectangle:
//   cole      the cole bed: part=place|seedling|sprout|ripe|weed (the dug earth, or what grows on
//             it, all about the same middle), seed
//   restorator the forest restorator's mossy standing stone with its leaf rune on the bottom
//             middle: part=stone|snow (the snow on its top and at its foot, alone), seed
//   acorn     the magic acorn: part=acorn|shadow
//   powercrystal part=crystal|column|set|light|sign: a power crystal lying on the ground in its
//             colour, the stone column on the bottom middle, the crystal set on its top (same box
//             as the column), a white glow (tinted by the game), a white rune kind=druid|loki
// The spiders of the forest roads:
//   spider    a giant spider on eight legs, bottom middle: facing=sw|ne (its head and eyes
//             towards the viewer, or its back), pose=idle|rear (a loop over the frames: its legs
//             stepping in place, or rearing up on its hind legs with its front pair raised, played
//             back and forth), kind=spider|super (the super spider: darker, a red mark on its back)
//   spider_nest a heap of twigs wrapped in web with egg sacs in it, bottom middle: seed
//   loki      Loki on the bottom middle: form=halfling|god (short in a brown cloak, or tall in a
//             green one under a horned gold helmet), pose=idle|laugh|teleport|staff|
//             staff_teleport (over the frames; a teleport swallows him in a green swirl from a
//             third of the way), facing=nw|sw (his back or his face)
//   brokenchest the chest a stone crushed, its lid torn off beside it
//   staff     the magic staff lying aslant, its blue gem glowing
//   mad       Mad the hermit, white-maned, leaning on his stick, swaying over the frames
// Beside the ways, filling the rectangle:
//   waymark   a waymark stone on its bottom middle with a carved ring and arrow: variant=0..2 (the
//             arrow to the left, up, to the right), seed
//   wheatfield a wheat field in rows on an oval patch of earth: part=field|corrupted (ripe, or
//             blighted and grey-violet), seed
// The magic beams of a chapter's end, filling the rectangle from end to end:
//   beam      part=core|fuzz|line|wave|lightning|light|cap, colour, seed: the beam's core (white
//             at its axis), its cloudy fuzz, a thread winding along it, bulging waves, a jagged
//             bolt, a soft white light and the light's round end (the game tints the white)

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/paint/canvas.h"

namespace paint {

// The key=value words of a painter, read by the painter; the first mistake is kept.
class Keys {
 public:
  // Reads "key=value" words; false with a message for a word without '=' or a key given twice.
  bool Parse(const std::vector<std::string>& words, std::string* error);
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }

  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  std::string Text(const std::string& key, const std::string& fallback);
  Colour ColourOf(const std::string& key, std::string_view fallback);
  double Number(const std::string& key, double fallback, double low, double high);
  int Integer(const std::string& key, int fallback, int low, int high);
  bool Flag(const std::string& key, bool fallback);
  // One of `choices` (the first is the fallback).
  std::string Choice(const std::string& key, const std::vector<std::string>& choices);
  // Comma-separated numbers, `count` of them (0: any number of at least `least`).
  std::vector<double> Numbers(const std::string& key, size_t count, size_t least = 0);
  // Takes a key out without reading it (for keys the caller handles).
  std::string Take(const std::string& key);

  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }
  // The first bad value, else a key nothing read ("<owner> has no key K"); "" when all is well.
  std::string Mistake(std::string_view owner) const;

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> read_;
  std::string error_;
};

// Paints `painter` into `rect` (canvas units) at `phase`; false with a message for an unknown
// painter, a bad key value or a key the painter does not have.
bool PaintInto(Canvas& canvas, const std::string& painter, Box rect, Keys keys, double phase, std::string* error);
// The worker's shadow alone (a piece of its own under every frame).
void PaintWorkerShadow(Canvas& canvas, double w, double h);

}  // namespace paint
