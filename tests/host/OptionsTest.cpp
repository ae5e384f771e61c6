/*
 * Checks parseOptions, which fills an Options from the arguments and returns an empty string, or
 * the reason for a refusal. The tests go from the defaults through operands and switches to wrong
 * command lines. Each parse starts from a fresh Options, so no value carries over from an earlier
 * one.
 */
#include <gtest/gtest.h>

#include "Options.h"

namespace {

using Args = std::vector<std::string>;

TEST(Options, Defaults) {
  Options options;
  ASSERT_EQ(parseOptions({"a.pcd"}, options), "");
  EXPECT_EQ(options.inputs, Args{"a.pcd"});
  EXPECT_EQ(options.output, "");
  EXPECT_EQ(options.outputFolder, "");
  EXPECT_EQ(options.threads, 1u);
  EXPECT_EQ(options.stripRows, 16u);
  EXPECT_EQ(options.resolution, "");
  // An empty optional tells a missing -f apart from an explicit -f bmp.
  EXPECT_FALSE(options.format.has_value());
  EXPECT_FALSE(options.info || options.quiet || options.progress || options.force || options.help);
}

TEST(Options, OperandsAndValues) {
  struct Case {
    Args args;
    Args inputs;
    std::string output;
    std::string folder;
  };
  // After a single input, a second operand ending in an image extension, whatever its letter case,
  // becomes the output; b.pcd is a second input instead. Options may follow operands, and after --
  // even --help is an input name.
  const Case cases[] = {
      {{"a.pcd", "b.bmp"}, {"a.pcd"}, "b.bmp", ""},
      {{"a.pcd", "B.BMP"}, {"a.pcd"}, "B.BMP", ""},
      {{"a.pcd", "b.png"}, {"a.pcd"}, "b.png", ""},
      {{"a.pcd", "b.TIFF"}, {"a.pcd"}, "b.TIFF", ""},
      {{"a.pcd", "b.tif"}, {"a.pcd"}, "b.tif", ""},
      {{"a.pcd", "b.pcd"}, {"a.pcd", "b.pcd"}, "", ""},
      {{"-o", "out dir", "a.pcd", "b.pcd", "c"}, {"a.pcd", "b.pcd", "c"}, "", "out dir"},
      {{"a.pcd", "-o", "d"}, {"a.pcd"}, "", "d"},
      {{"--", "-x.pcd", "--help"}, {"-x.pcd", "--help"}, "", ""},
  };
  for (const Case& c : cases) {
    Options options;
    ASSERT_EQ(parseOptions(c.args, options), "") << c.args[0];
    EXPECT_EQ(options.inputs, c.inputs) << c.args[0];
    EXPECT_EQ(options.output, c.output) << c.args[0];
    EXPECT_EQ(options.outputFolder, c.folder) << c.args[0];
  }
}

TEST(Options, Switches) {
  Options options;
  // 64 threads and 32767 rows are the largest values taken; 65 and 32768 are refused below.
  ASSERT_EQ(parseOptions({"-j", "64", "--strip", "32767", "-q", "--force", "--progress", "a.pcd"},
                         options),
            "");
  EXPECT_EQ(options.threads, 64u);
  EXPECT_EQ(options.stripRows, 32767u);
  EXPECT_TRUE(options.quiet && options.force && options.progress);

  Options png;
  ASSERT_EQ(parseOptions({"-f", "PNG", "a.pcd"}, png), "");
  EXPECT_EQ(png.format, OutputFormat::Png);
  EXPECT_FALSE(png.force) << "-f is the format, --force the replacing";

  for (const char* level : {"base16", "base4", "base", "4base", "16base", "max", "Max"}) {
    Options chosen;
    EXPECT_EQ(parseOptions({"--resolution", level, "a.pcd"}, chosen), "") << level;
    // The level is kept as typed: Max is accepted but not lowered to max.
    EXPECT_EQ(chosen.resolution, level);
  }

  Options info;
  EXPECT_EQ(parseOptions({"--info"}, info), "") << "--info needs no input";
  EXPECT_TRUE(info.info);
  Options help;
  // -j 0 is refused on its own, so this passes only if --help is honoured despite the bad value.
  EXPECT_EQ(parseOptions({"-j", "0", "--help"}, help), "") << "help wins over the rest";
  EXPECT_TRUE(help.help);
}

TEST(Options, RejectsWrongCommandLines) {
  struct Case {
    Args args;
    const char* reason;
  };
  // Besides the range ends, the numbers cover a trailing letter, signs, and 99999999999999999999,
  // which exceeds 64 bits and must not wrap into range. In -f a.pcd the file name is consumed as
  // the value, so the complaint concerns the format, not a missing input. An output name is
  // refused without an input, after two inputs, or together with -o.
  const Case cases[] = {
      {{}, "no input file"},
      {{"-q"}, "no input file"},
      {{"-x", "a.pcd"}, "unknown option -x"},
      {{"a.pcd", "-j"}, "-j needs a value"},
      {{"a.pcd", "--strip"}, "--strip needs a value"},
      {{"a.pcd", "-o"}, "-o needs a value"},
      {{"-o", "", "a.pcd"}, "-o needs a folder"},
      {{"-j", "0", "a.pcd"}, "-j takes"},
      {{"-j", "65", "a.pcd"}, "-j takes"},
      {{"-j", "2x", "a.pcd"}, "-j takes"},
      {{"-j", "-1", "a.pcd"}, "-j takes"},
      {{"-j", "+2", "a.pcd"}, "-j takes"},
      {{"--strip", "0", "a.pcd"}, "--strip takes"},
      {{"--strip", "32768", "a.pcd"}, "--strip takes"},
      {{"--strip", "99999999999999999999", "a.pcd"}, "--strip takes"},
      {{"a.pcd", "--resolution"}, "--resolution needs a value"},
      {{"a.pcd", "-f"}, "-f needs a value"},
      {{"-f", "gif", "a.pcd"}, "-f takes bmp, png or tiff"},
      {{"-f", "a.pcd"}, "-f takes bmp, png or tiff"},
      {{"a.png"}, "a.png: an output name goes after a single input"},
      {{"a.pcd", "b.pcd", "c.tif"}, "c.tif: an output name"},
      {{"--resolution", "64base", "a.pcd"}, "--resolution takes one of base16, base4, base, 4base, 16base, max"},
      {{"--resolution", "", "a.pcd"}, "--resolution takes one of"},
      {{"a.bmp"}, "a.bmp: an output name goes after a single input"},
      {{"a.pcd", "b.pcd", "c.bmp"}, "c.bmp: an output name"},
      {{"-o", "d", "a.pcd", "b.bmp"}, "b.bmp: an output name"},
  };
  for (const Case& c : cases) {
    Options options;
    const std::string reason = parseOptions(c.args, options);
    // Only part of the reason is compared, so the words around it may change freely.
    EXPECT_NE(reason.find(c.reason), std::string::npos)
        << (c.args.empty() ? "(none)" : c.args[0]) << ": " << reason;
  }
}

}  // namespace
