/*
 * Turns the command line into an Options, or returns the reason it cannot. parseOptions first
 * looks for help and version, then walks the arguments in order, using findOption to split each
 * option from its value and setting aside the operands. Operands are shared out last, by
 * assignOperands, because -o or --info may come after them. Only the text is judged here; the disk
 * is not consulted. usageText describes the same options for the user.
 */
#include "Options.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "pcd/level.h"
#include "pcd/rendering.h"

namespace {

// Only whether the name gives a format counts; the format itself is dropped.
bool isOutputName(const std::string& name) {
  OutputFormat format;
  return formatOfName(name, format);
}

// A whole decimal number in 1..limit.
bool parseCount(const std::string& text, unsigned long limit, unsigned long& value) {
  // strtoul would skip leading spaces and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, 10);
  // Text after the digits, as in "4x", leaves end short of the terminator. A number too large for
  // strtoul comes back as the largest unsigned long, which the limit refuses.
  return *end == '\0' && value >= 1 && value <= limit;
}

// The operands: inputs, and an output name (OUT.bmp, .png, .tif or .tiff) as the second of
// exactly two when no -o is given.
std::string assignOperands(std::vector<std::string> operands, Options& options) {
  // "a.pcd b.png" gives one input and the output b.png. With -o the output name stays among the
  // operands and the loop below refuses it.
  if (operands.size() == 2 && isOutputName(operands[1]) && options.outputFolder.empty()) {
    options.output = operands[1];
    operands.pop_back();
  }
  for (const std::string& operand : operands) {
    if (isOutputName(operand))
      return operand + ": an output name goes after a single input (or use -o DIR)";
  }
  options.inputs = std::move(operands);
  // --info may run without inputs, as it still has the reader's version and file types to show.
  if (options.inputs.empty() && !options.info) return "no input file";
  return {};
}

// Each option's spellings: -x VALUE and -xVALUE for a short name, --name VALUE and
// --name=VALUE for a long one.
struct OptionSpelling {
  char shortName;  // 0 for none
  const char* longName;
  bool takesValue;
};

// parseOptions picks its branch by longName, so a new option needs a row here and a branch there;
// a row alone would be accepted and do nothing. The rows for help and version let "--help=x" be
// answered with "takes no value".
constexpr OptionSpelling kOptions[] = {
    {'f', "format", true},
    {'o', "output-dir", true},
    {'j', "jobs", true},
    {0, "strip", true},
    {0, "resolution", true},
    {0, "highlights", true},
    {0, "quality", true},
    {0, "depth", true},
    {0, "force", false},
    {0, "strict", false},
    {'n', "skip-existing", false},
    {'q', "quiet", false},
    {0, "progress", false},
    {0, "info", false},
    {0, "version", false},
    {'h', "help", false},
};

// The option that arg spells, with the option's name as spelled ("-j", "--jobs") and the
// value attached to it ("-j4", "--jobs=4"); null when arg is no option's.
const OptionSpelling* findOption(const std::string& arg, std::string& spelled,
                                 std::string& attached, bool& hasAttached) {
  // arg has at least two characters and starts with "-", as parseOptions sends "" and "-" to the
  // operands; spelled[1] below relies on it.
  const bool isLong = arg.compare(0, 2, "--") == 0;
  // For "--jobs=4" nameEnd is 6, giving "--jobs" and "4"; for "-j4" it is 2, giving "-j" and "4".
  // Without "=", find returns npos, so the whole argument is the name and nothing is attached. A
  // short option keeps an "=" in its value: "-j=4" attaches "=4".
  const size_t nameEnd = isLong ? arg.find('=') : 2;
  spelled = arg.substr(0, nameEnd);
  hasAttached = nameEnd < arg.size();
  attached = hasAttached ? arg.substr(nameEnd + (isLong ? 1 : 0)) : "";
  for (const OptionSpelling& option : kOptions) {
    const bool named = isLong ? spelled == std::string("--") + option.longName
                              : option.shortName != 0 && spelled[1] == option.shortName;
    // A short option without a value takes nothing after its letter.
    if (named && (isLong || option.takesValue || !hasAttached)) return &option;
  }
  return nullptr;
}

}  // namespace

unsigned defaultThreads() {
  // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
  // one thread.
  return std::clamp(std::thread::hardware_concurrency(), 1u, kDefaultThreadsLimit);
}

std::string parseOptions(const std::vector<std::string>& args, Options& options) {
  // Asking for help or the version is answered whatever else the command line holds.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return {};
    }
    if (arg == "--version") options.version = true;
  }
  if (options.version) return {};
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // optionsEnded is tested first, so after "--" everything is an operand, a second "--"
    // included.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string spelled, value;
    bool attached = false;
    const OptionSpelling* option = findOption(arg, spelled, value, attached);
    if (!option) return "unknown option " + arg;
    if (!option->takesValue && attached) return spelled + " takes no value";
    if (option->takesValue && !attached) {
      if (i + 1 == args.size()) return spelled + " needs a value";
      // The next argument is taken whatever it looks like, so "-o -q" names a folder "-q".
      // Advancing i keeps it from being read again as an option.
      value = args[++i];
    }
    // Both spellings share a branch through the long name, while messages use spelled, the form
    // the user typed. When an option with a value is repeated, the last one wins.
    const std::string name = option->longName;
    unsigned long count = 0;
    if (name == "info") {
      options.info = true;
    } else if (name == "quiet") {
      options.quiet = true;
    } else if (name == "progress") {
      options.progress = true;
    } else if (name == "force") {
      options.force = true;
    } else if (name == "skip-existing") {
      options.skipExisting = true;
    } else if (name == "strict") {
      options.strict = true;
    } else if (name == "format") {
      OutputFormat format;
      if (!parseFormat(value, format)) return spelled + " takes bmp, png, tiff or jpeg";
      options.format = format;
    } else if (name == "output-dir") {
      options.outputFolder = value;
      // An empty folder, as from "--output-dir=", is refused because an empty outputFolder means
      // that -o was not given.
      if (options.outputFolder.empty()) return spelled + " needs a folder";
    } else if (name == "jobs") {
      if (!parseCount(value, kMaxThreads, count))
        return spelled + " takes a number of threads from 1 to " + std::to_string(kMaxThreads);
      // The cast is harmless because parseCount has already held count to kMaxThreads.
      options.threads = static_cast<unsigned>(count);
    } else if (name == "strip") {
      if (!parseCount(value, kMaxStripRows, count))
        return spelled + " takes a number of rows from 1 to " + std::to_string(kMaxStripRows);
      options.stripRows = static_cast<uint32_t>(count);
    } else if (name == "resolution") {
      options.resolution = value;
      pcd::Level level;
      // The level is parsed only to check it; the text is what is kept. This check, like the one
      // for --highlights, is what lets resolveSetting accept an option untested.
      if (!pcd::parseLevel(options.resolution.c_str(), level))
        return spelled + " takes one of " + std::string(pcd::levelNames());
    } else if (name == "quality") {
      if (!parseCount(value, 100, count)) return spelled + " takes a JPEG quality from 1 to 100";
      options.quality = static_cast<int>(count);
    } else if (name == "depth") {
      if (value != "8" && value != "16") return spelled + " takes 8 or 16 (bits a channel)";
      options.depth = value == "16" ? pcd::Depth::Words : pcd::Depth::Bytes;
    } else if (name == "highlights") {
      options.highlights = value;
      pcd::Rendering rendering;
      if (!pcd::parseRendering(options.highlights.c_str(), rendering))
        return spelled + " takes one of " + std::string(pcd::renderingNames());
    }
  }
  // Checked after the loop, so the two may come in either order.
  if (options.force && options.skipExisting)
    return "--force and --skip-existing exclude each other";
  return assignOperands(std::move(operands), options);
}

std::string usageText(bool module) {
  // module chooses the wording throughout: true describes a loaded module, false the decoder built
  // in. The limits and defaults in the text are written out by hand, while parseOptions checks
  // against constants such as kMaxThreads and kMaxStripRows, so a change to one needs the other
  // changed too. The level names are the exception, taken from pcd::levelNames().
  const std::string reader = module ? "the module" : "the decoder";
  return std::string("usage: pcd2bmp [options] IN.pcd [OUT.bmp|OUT.png|OUT.tif|OUT.jpg]\n"
                     "       pcd2bmp [options] -o DIR IN.pcd...\n"
                     "       pcd2bmp [options] [-o DIR] DISC...\n"
                     "       pcd2bmp --info [IN.pcd|DISC...]\n"
                     "Converts Photo CD image pacs to BMP, PNG, TIFF or JPEG files through\n") +
         (module ? "PX31PCD.dil" : "the decoder built in") +
         ". Without OUT or -o, each output is the input's name with the\n"
         "format's extension (.bmp, .png, .tif, .jpg). Each output written is listed on\n"
         "standard output, one a line. A DISC, a disc's folder or a disc image (ISO,\n"
         "BIN/CUE, raw BIN or IMG, CloneCD), stands for its pictures and overview, written\n"
         "into DIR or the current folder; several discs each into a subfolder named after\n"
         "the disc.\n"
         "\n"
         "  -f, --format FORMAT   bmp, png, tiff or jpeg (default: by OUT's extension,\n"
         "                        else bmp)\n"
         "  --quality N           JPEG's quality, 1 to 100 (default 95)\n"
         "  --depth BITS          8 or 16 bits a channel (default 8); 16 for PNG and TIFF\n"
         "  -o, --output-dir DIR  write the outputs into DIR (made, with its parents,\n"
         "                        when missing)\n"
         "  -j, --jobs N          convert N files at once (1 to 64, default: one for each\n"
         "                        processor, at most 16)\n"
         "  --strip N             rows per read from " + reader + " (1 to 32767, default 16)\n"
         "  --resolution LEVEL    the level " + (module ? "our PCDLIB32.dll presents" : "presented") +
         ", one of\n"
         "                        " + pcd::levelNames() + "\n"
         "                        (default max: the highest level each file holds); it\n"
         "                        " + (module ? "sets" : "overrides") + " PCDLIB_RESOLUTION for the run\n"
         "  --highlights HOW      the light above reference white: keep (default) rolls\n"
         "                        it off smoothly below the top instead of clipping it;\n"
         "                        clip gives the published decode, clipped at the top;\n"
         "                        full scales the whole range linearly (darker, for\n"
         "                        editing); it " + (module ? "sets" : "overrides") + " PCDLIB_HIGHLIGHTS for the run\n"
         "  --force               replace outputs that exist already (long form only)\n"
         "  -n, --skip-existing   leave outputs that exist already alone and count them\n"
         "                        as skipped, e.g. to resume an interrupted batch\n"
         "  --strict              a file the reader warns of (damaged, cut short, sectors\n"
         "                        of a disc image mended or lost) fails, its output not\n"
         "                        written; so does a disc image that lacks pictures\n"
         "  -q, --quiet           no progress bar (it is shown only on a terminal anyway)\n"
         "  --progress            the progress bar even when standard error is not a\n"
         "                        terminal\n"
         "  --info                show " + reader + "'s version and file types, and each\n"
         "                        input's width and height, each disc image's layout,\n"
         "                        sessions and damaged sectors; convert nothing\n"
         "  --version             the program's and " + reader + "'s version\n"
         "  -h, --help            this text\n"
         "  --                    everything after it is a file name\n"
         "Values go after the option or attached to it: -j4, --jobs=4, -oDIR, -fpng.\n"
         "\n"
         "Ctrl-C stops the batch: the files being converted are discarded, the summary\n"
         "says 'interrupted', and the exit status is 130; a second Ctrl-C ends at once.\n"
         "Exit status: 0 all converted (or skipped), 1 some files failed (the others are\n"
         "converted), 2 wrong command line, " +
         (module ? "3 the module could not be loaded,\n130 interrupted.\n"
                 : "130 interrupted, 143 ended by SIGTERM\n(at once, leaving no temporary file).\n");
}
