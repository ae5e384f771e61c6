/*
 * Checks parseOptions, which reads the arguments that follow the program's name into an Options
 * and returns the reason for a refusal, or an empty string when it accepts them. The tests go from
 * the defaults through operands, spellings and limits to help, version and the refusals. Most are
 * tables in which each row parses into a new Options, because an earlier row's settings would
 * otherwise show through. A new option needs a row for its spellings and one for each way its
 * value can be wrong.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Options.h"

namespace {

using Args = std::vector<std::string>;

TEST(Options, Defaults) {
  Options options;
  ASSERT_EQ(parseOptions({"a.pcd"}, options), "");
  EXPECT_EQ(options.inputs, Args{"a.pcd"});
  EXPECT_EQ(options.outputs.name, "");
  EXPECT_EQ(options.outputs.folder, "");
  // One thread for each processor, at most 16.
  const unsigned processors = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the number is unknown, and one thread is then
  // expected. So 0 gives 1, 8 gives 8 and 24 gives 16.
  EXPECT_EQ(options.threads, processors >= 1 && processors <= 16 ? processors : processors > 16 ? 16u : 1u);
  EXPECT_EQ(options.stripRows, 16u);
  // All of these must read as not given, which is different from an option that names the default
  // value.
  EXPECT_FALSE(options.settings.level || options.settings.rendering || options.settings.colour ||
               options.settings.white || options.settings.exposure || options.outputs.format || options.quality ||
               options.subsampling);
  EXPECT_FALSE(options.info || options.quiet || options.progress || options.print0 || options.force ||
               options.skipExisting || options.strict || options.help || options.version);
}

TEST(Options, OperandsAndValues) {
  struct Case {
    Args args;
    Args inputs;
    std::string output;
    std::string folder;
  };
  // A last operand with an image ending, in any case, is the output name when exactly one input
  // comes before it; "b.pcd" is a second input instead. With -o the operands are all inputs, even
  // "c" without an ending. A lone "-" counts as an operand, and after "--" so does everything
  // else, "--help" included.
  const Case cases[] = {
      {{"a.pcd", "b.bmp"}, {"a.pcd"}, "b.bmp", ""},
      {{"a.pcd", "B.BMP"}, {"a.pcd"}, "B.BMP", ""},
      {{"a.pcd", "b.png"}, {"a.pcd"}, "b.png", ""},
      {{"a.pcd", "b.TIFF"}, {"a.pcd"}, "b.TIFF", ""},
      {{"a.pcd", "b.tif"}, {"a.pcd"}, "b.tif", ""},
      {{"a.pcd", "b.jpg"}, {"a.pcd"}, "b.jpg", ""},
      {{"a.pcd", "b.Jpeg"}, {"a.pcd"}, "b.Jpeg", ""},
      {{"a.pcd", "b.pcd"}, {"a.pcd", "b.pcd"}, "", ""},
      {{"-o", "out dir", "a.pcd", "b.pcd", "c"}, {"a.pcd", "b.pcd", "c"}, "", "out dir"},
      {{"a.pcd", "-o", "d"}, {"a.pcd"}, "", "d"},
      {{"-od", "a.pcd"}, {"a.pcd"}, "", "d"},
      {{"--output-dir", "d", "a.pcd"}, {"a.pcd"}, "", "d"},
      {{"--output-dir=d=e", "a.pcd"}, {"a.pcd"}, "", "d=e"},  // the first = ends the name
      {{"-o", "-x", "a.pcd"}, {"a.pcd"}, "", "-x"},           // a value may start with -
      {{"--", "-x.pcd", "--help"}, {"-x.pcd", "--help"}, "", ""},
      {{"-", "/tmp/x.pcd"}, {"-", "/tmp/x.pcd"}, "", ""},
  };
  for (const Case& c : cases) {
    Options options;
    // ASSERT ends the whole test at the first refused row, since the comparisons below would mean
    // little after a failed parse.
    ASSERT_EQ(parseOptions(c.args, options), "") << c.args[0];
    EXPECT_EQ(options.inputs, c.inputs) << c.args[0];
    EXPECT_EQ(options.outputs.name, c.output) << c.args[0];
    EXPECT_EQ(options.outputs.folder, c.folder) << c.args[0];
  }
}

// Every spelling of each option: the short and the long name, the value apart or attached.
TEST(Options, Spellings) {
  struct Case {
    Args args;
    // A plain function pointer is enough, because a lambda that captures nothing converts to one.
    // The checks shared by several rows are named below, the others stand in their row.
    bool (*holds)(const Options&);
  };
  const auto threads4 = [](const Options& o) { return o.threads == 4; };
  const auto strip64 = [](const Options& o) { return o.stripRows == 64u; };
  const auto quiet = [](const Options& o) { return o.quiet; };
  const auto skip = [](const Options& o) { return o.skipExisting; };
  const auto png = [](const Options& o) { return o.outputs.format == OutputFormat::Png; };
  const auto base = [](const Options& o) { return o.settings.level == pcd::Level::Base; };
  const auto clip = [](const Options& o) { return o.settings.rendering == pcd::Rendering::Clip; };
  // An exposure may carry a sign, "-0.5" or "+3", and a value starting with a dash is still taken
  // as the value when it stands apart. Thread counts are stricter: "+2" is refused further down.
  const Case cases[] = {
      {{"-j", "4"}, threads4},
      {{"-j4"}, threads4},
      {{"--jobs", "4"}, threads4},
      {{"--jobs=4"}, threads4},
      {{"--strip", "64"}, strip64},
      {{"--strip=64"}, strip64},
      {{"-f", "png"}, png},
      {{"-fpng"}, png},
      {{"--format", "png"}, png},
      {{"--format=png"}, png},
      {{"--resolution", "base"}, base},
      {{"--resolution=base"}, base},
      {{"-q"}, quiet},
      {{"--quiet"}, quiet},
      {{"-n"}, skip},
      {{"--skip-existing"}, skip},
      {{"--force"}, [](const Options& o) { return o.force; }},
      {{"--progress"}, [](const Options& o) { return o.progress; }},
      {{"--info"}, [](const Options& o) { return o.info; }},
      {{"--print0"}, [](const Options& o) { return o.print0; }},
      {{"--strict"}, [](const Options& o) { return o.strict; }},
      {{"--highlights", "clip"}, clip},
      {{"--highlights=CLIP"}, clip},
      {{"--quality", "7"}, [](const Options& o) { return o.quality == 7; }},
      {{"--colour", "ProPhoto"}, [](const Options& o) { return o.settings.colour == pcd::ColourSpace::ProPhoto; }},
      {{"--colour=adobe-rgb"}, [](const Options& o) { return o.settings.colour == pcd::ColourSpace::AdobeRgb; }},
      {{"--white", "d50"}, [](const Options& o) { return o.settings.white == pcd::White::D50; }},
      {{"--exposure", "-0.5"}, [](const Options& o) { return o.settings.exposure == -0.5; }},
      {{"--exposure=+3"}, [](const Options& o) { return o.settings.exposure == 3.0; }},
      {{"--subsampling", "444"}, [](const Options& o) { return o.subsampling == Subsampling::Full; }},
      {{"--subsampling=422"}, [](const Options& o) { return o.subsampling == Subsampling::Half; }},
      {{"--subsampling", "420"}, [](const Options& o) { return o.subsampling == Subsampling::Quarter; }},
      {{"--depth=16"}, [](const Options& o) { return o.depth == pcd::Depth::Words; }},
  };
  for (const Case& c : cases) {
    Options options;
    Args args = c.args;
    // Without an input the parser would answer "no input file". Placed last, the input also shows
    // that the option took no more than its own value: after "-q", "a.pcd" must still be an
    // operand.
    args.push_back("a.pcd");
    EXPECT_EQ(parseOptions(args, options), "") << c.args[0];
    EXPECT_TRUE(c.holds(options)) << c.args[0];
    EXPECT_EQ(options.inputs, Args{"a.pcd"}) << c.args[0];
  }
}

TEST(Options, LimitsAndCombinations) {
  Options options;
  // 64 threads and 32767 rows are the largest values accepted; 65 and 32768 are among the refusals
  // below.
  ASSERT_EQ(parseOptions({"-j64", "--strip=32767", "-q", "--force", "a.pcd"}, options), "");
  EXPECT_EQ(options.threads, 64u);
  EXPECT_EQ(options.stripRows, 32767u);
  EXPECT_TRUE(options.quiet && options.force);

  Options png;
  ASSERT_EQ(parseOptions({"-f", "PNG", "a.pcd"}, png), "");
  EXPECT_EQ(png.outputs.format, OutputFormat::Png);
  EXPECT_FALSE(png.force) << "-f is the format, --force the replacing";

  // "max" is a second name for the level of "16base", and "Max" shows that case does not matter.
  const std::pair<const char*, pcd::Level> levels[] = {
      {"base16", pcd::Level::BaseOver16}, {"base4", pcd::Level::BaseOver4},   {"base", pcd::Level::Base},
      {"4base", pcd::Level::FourBase}, {"16base", pcd::Level::SixteenBase}, {"max", pcd::Level::SixteenBase},
      {"Max", pcd::Level::SixteenBase}};
  for (const auto& [name, level] : levels) {
    Options chosen;
    EXPECT_EQ(parseOptions({"--resolution", name, "a.pcd"}, chosen), "") << name;
    EXPECT_EQ(chosen.settings.level, level) << name;
  }

  Options info;
  EXPECT_EQ(parseOptions({"--info"}, info), "") << "--info needs no input";
  EXPECT_TRUE(info.info);
}

TEST(Options, HelpAndVersionWinOverTheRest) {
  struct Case {
    Args args;
    bool help, version;
  };
  // Help and version are honoured even beside arguments that are refused on their own, such as "-j
  // 0" and "--bogus", and they need no input file. After "--" the same word is only a file name,
  // so the last row sets neither flag and parses as usual.
  const Case cases[] = {
      {{"-j", "0", "--help"}, true, false},
      {{"-h"}, true, false},
      {{"--version"}, false, true},
      {{"--bogus", "--version"}, false, true},
      {{"--", "--version", "a.pcd"}, false, false},  // a file name after --
  };
  for (const Case& c : cases) {
    Options options;
    EXPECT_EQ(parseOptions(c.args, options), "") << c.args[0];
    EXPECT_EQ(options.help, c.help) << c.args[0];
    EXPECT_EQ(options.version, c.version) << c.args[0];
  }
}

TEST(Options, RejectsWrongCommandLines) {
  struct Case {
    Args args;
    // The beginning of the expected message, not always all of it: "-j takes" is enough where
    // another row spells out the range.
    const char* reason;
  };
  // Short options cannot be run together ("-qn") and long ones cannot be shortened ("--job=4").
  // Messages repeat the spelling used, "-j" or "--jobs". An option takes the next argument
  // whatever it is, so "-f a.pcd" fails on the format and not on a missing input. The row of
  // twenty nines is beyond 64 bits and must be refused, not wrapped into range. An output name is
  // refused with no input before it, with two, or together with -o.
  const Case cases[] = {
      {{}, "no input file"},
      {{"-q"}, "no input file"},
      {{"-x", "a.pcd"}, "unknown option -x"},
      {{"-qn", "a.pcd"}, "unknown option -qn"},
      {{"--quiet=yes", "a.pcd"}, "--quiet takes no value"},
      {{"--jobs4", "a.pcd"}, "unknown option --jobs4"},
      {{"--job=4", "a.pcd"}, "unknown option --job=4"},
      {{"a.pcd", "-j"}, "-j needs a value"},
      {{"a.pcd", "--jobs"}, "--jobs needs a value"},
      {{"a.pcd", "--strip"}, "--strip needs a value"},
      {{"a.pcd", "-o"}, "-o needs a value"},
      {{"-o", "", "a.pcd"}, "-o needs a folder"},
      {{"--output-dir=", "a.pcd"}, "--output-dir needs a folder"},
      {{"-j", "0", "a.pcd"}, "-j takes a number of threads from 1 to 64"},
      {{"-j0", "a.pcd"}, "-j takes"},
      {{"--jobs=0", "a.pcd"}, "--jobs takes a number of threads"},
      {{"--jobs=", "a.pcd"}, "--jobs takes"},
      {{"-j", "65", "a.pcd"}, "-j takes"},
      {{"-j", "2x", "a.pcd"}, "-j takes"},
      {{"-j", "-1", "a.pcd"}, "-j takes"},
      {{"-j", "+2", "a.pcd"}, "-j takes"},
      {{"--strip", "0", "a.pcd"}, "--strip takes a number of rows from 1 to 32767"},
      {{"--strip=32768", "a.pcd"}, "--strip takes"},
      {{"--strip", "99999999999999999999", "a.pcd"}, "--strip takes"},
      {{"--force", "-n", "a.pcd"}, "--force and --skip-existing exclude each other"},
      {{"-q", "--progress", "a.pcd"}, "-q and --progress exclude each other"},
      {{"--highlights", "bright", "a.pcd"}, "--highlights takes one of keep, clip, full"},
      {{"--depth", "12", "a.pcd"}, "--depth takes 8 or 16 (bits a channel)"},
      {{"--print0=yes", "a.pcd"}, "--print0 takes no value"},
      {{"a.pcd", "--resolution"}, "--resolution needs a value"},
      {{"a.pcd", "-f"}, "-f needs a value"},
      {{"-f", "gif", "a.pcd"}, "-f takes bmp, png, tiff or jpeg"},
      {{"--format=gif", "a.pcd"}, "--format takes bmp, png, tiff or jpeg"},
      {{"-f", "a.pcd"}, "-f takes bmp, png, tiff or jpeg"},
      {{"--quality", "0", "a.pcd"}, "--quality takes a JPEG quality from 1 to 100"},
      {{"--quality=101", "a.pcd"}, "--quality takes"},
      {{"a.png"}, "a.png: an output name goes after a single input"},
      {{"a.pcd", "b.pcd", "c.tif"}, "c.tif: an output name"},
      {{"--resolution", "64base", "a.pcd"}, "--resolution takes one of base16, base4, base, 4base, 16base, max"},
      {{"--resolution", "", "a.pcd"}, "--resolution takes one of"},
      {{"--resolution=", "a.pcd"}, "--resolution takes one of"},
      {{"a.bmp"}, "a.bmp: an output name goes after a single input"},
      {{"a.pcd", "b.pcd", "c.bmp"}, "c.bmp: an output name"},
      {{"-o", "d", "a.pcd", "b.bmp"}, "b.bmp: an output name"},
  };
  for (const Case& c : cases) {
    Options options;
    const std::string reason = parseOptions(c.args, options);
    // Position 0 means that the message starts with the expected text. If the arguments were
    // accepted, the empty reason gives npos and the row fails as well. The first row has no
    // arguments, so args[0] must not be read for it.
    EXPECT_EQ(reason.find(c.reason), 0u) << (c.args.empty() ? "(none)" : c.args[0]) << ": " << reason;
  }
}

}  // namespace
