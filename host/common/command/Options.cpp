/*
 * Parses the command line into Options and writes the usage text, both from one table, so an
 * option's spelling, help and effect stay together. parseOptions first looks for help and version,
 * then walks the arguments: findOption matches each against the table, and the entry's take
 * function or flag member stores the result. Operands are only collected on the way;
 * assignOperands sorts them into inputs and an output name once every option is known. Errors
 * travel as strings, empty for success, and the first one ends the parsing, leaving Options partly
 * filled.
 */
#include "Options.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

// A whole decimal number in 1..limit.
bool parseCount(const std::string& text, unsigned long limit, unsigned long& value) {
  // strtoul would skip leading spaces and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, 10);
  // The end check refuses trailing text such as "4x". A number too large for strtoul comes back as
  // ULONG_MAX, which the limit then refuses.
  return *end == '\0' && value >= 1 && value <= limit;
}

// A count of `what` in 1..limit into count, or why value is none.
template <typename Count>
std::string takeCount(const std::string& value, unsigned long limit, const char* what, Count& count) {
  unsigned long parsed = 0;
  if (!parseCount(value, limit, parsed))
    return std::string("takes a number of ") + what + " from 1 to " + std::to_string(limit);
  // The cast loses nothing as long as limit fits Count, as 64 and 32767 do here. A refused value
  // leaves count as it was.
  count = static_cast<Count>(parsed);
  return {};
}

// A library setting's value, as its parser reads it, into setting; or why value is none:
// "takes " and what the setting takes.
template <typename Value>
std::string takeSetting(const std::string& value, bool (*parse)(const char*, Value&), const std::string& takes,
                        std::optional<Value>& setting) {
  // Parsing goes into a local first, so a refused value leaves setting unset or at its earlier
  // choice.
  Value parsed;
  if (!parse(value.c_str(), parsed)) return "takes " + takes;
  setting = parsed;
  return {};
}

// Takes an option's value into options: "" or why the value is wrong, which follows the
// option's name as spelled ("-j takes ...").
using Take = std::string (*)(const std::string& value, Options& options);

// An option that takes a value has a valueName and a take; one that takes none is a flag.
struct OptionEntry {
  // Compared with the one character after the dash, so 0 must stay out of the match: findOption
  // tests for it first.
  char shortName;         // 0 for none
  const char* longName;
  const char* valueName;  // as --help shows the value
  const char* help;       // --help's words, lines apart; {reader} names the reader
  Take take;
  bool Options::*flag;
};

// Each option's spellings: -x VALUE and -xVALUE for a short name, --name VALUE and
// --name=VALUE for a long one. --help lists them in this order.
const OptionEntry kOptions[] = {
    {'f', "format", "FORMAT", "bmp, png, tiff or jpeg (default: by OUT's extension,\nelse bmp)",
     [](const std::string& value, Options& options) -> std::string {
       OutputFormat format;
       if (!parseFormat(value, format)) return "takes bmp, png, tiff or jpeg";
       options.outputs.format = format;
       return {};
     },
     nullptr},
    {0, "quality", "N", "JPEG's quality, 1 to 100 (default 95)",
     [](const std::string& value, Options& options) -> std::string {
       unsigned long quality = 0;
       // The reason is worded to follow the option's name: "--quality 0" ends up as "--quality
       // takes a JPEG quality from 1 to 100".
       if (!parseCount(value, 100, quality)) return "takes a JPEG quality from 1 to 100";
       options.quality = static_cast<int>(quality);
       return {};
     },
     nullptr},
    {0, "subsampling", "CHROMA", "JPEG's chroma: 444, 422 or 420 (default: 444 at\nquality 90 and above, else 420)",
     [](const std::string& value, Options& options) -> std::string {
       if (value == "444") {
         options.subsampling = Subsampling::Full;
       } else if (value == "422") {
         options.subsampling = Subsampling::Half;
       } else if (value == "420") {
         options.subsampling = Subsampling::Quarter;
       } else {
         return "takes 444, 422 or 420";
       }
       return {};
     },
     nullptr},
    {0, "depth", "BITS", "8 or 16 bits a channel (default 8); 16 for PNG and TIFF",
     [](const std::string& value, Options& options) -> std::string {
       if (value != "8" && value != "16") return "takes 8 or 16 (bits a channel)";
       options.depth = value == "16" ? pcd::Depth::Words : pcd::Depth::Bytes;
       return {};
     },
     nullptr},
    {'o', "output-dir", "DIR", "write the outputs into DIR (made, with its parents,\nwhen missing)",
     [](const std::string& value, Options& options) -> std::string {
       // An empty folder means that no -o was given, both to the --bag check and to
       // assignOperands, so "--output-dir=" is refused here rather than passing for an absent
       // option.
       if (value.empty()) return "needs a folder";
       options.outputs.folder = value;
       return {};
     },
     nullptr},
    {'j', "jobs", "N", "convert N files at once (1 to 64, default: one for each\nprocessor, at most 16)",
     [](const std::string& value, Options& options) {
       return takeCount(value, kMaxThreads, "threads", options.threads);
     },
     nullptr},
    {0, "strip", "N", "rows per read from {reader} (1 to 32767, default 16)",
     [](const std::string& value, Options& options) {
       return takeCount(value, kMaxStripRows, "rows", options.stripRows);
     },
     nullptr},
    {0, "resolution", "LEVEL",
     "the level presented, one of\n{levels}\n(default max: the highest level each file holds); it\n"
     "overrides PCDLIB_RESOLUTION for the run",
     [](const std::string& value, Options& options) {
       return takeSetting(value, pcd::parseLevel, oneOf(pcd::levelNames()), options.settings.level);
     },
     nullptr},
    {0, "highlights", "HOW",
     "the light above reference white: keep (default) rolls\nit off smoothly below the top instead of "
     "clipping it;\nclip gives the published decode, clipped at the top;\nfull scales the whole range "
     "linearly (darker, for\nediting); it overrides PCDLIB_HIGHLIGHTS for the run",
     [](const std::string& value, Options& options) {
       return takeSetting(value, pcd::parseRendering, oneOf(pcd::renderingNames()), options.settings.rendering);
     },
     nullptr},
    {0, "colour", "SPACE",
     "the rows' colour space: srgb (default), adobe-rgb,\nprophoto, or linear (the scan's linear light, "
     "white\nat 1); the wide ones are for --depth 16; it\noverrides PCDLIB_COLOUR for the run",
     [](const std::string& value, Options& options) {
       return takeSetting(value, pcd::parseColourSpace, oneOf(pcd::colourSpaceNames()), options.settings.colour);
     },
     nullptr},
    {0, "white", "WHITE",
     "the white of the rendering: d65 (default, the scan's\nown) or d50 (Bradford, the space adapted with "
     "it); it\noverrides PCDLIB_WHITE",
     [](const std::string& value, Options& options) {
       return takeSetting(value, pcd::parseWhite, oneOf(pcd::whiteNames()), options.settings.white);
     },
     nullptr},
    {0, "exposure", "EV",
     "-3 to +3 (default 0): linear light times 2^EV before\nthe highlights' roll-off; it overrides PCDLIB_EXPOSURE",
     [](const std::string& value, Options& options) {
       return takeSetting(value, pcd::parseExposure, pcd::exposureRange(), options.settings.exposure);
     },
     nullptr},
    {0, "rotate", "TURN",
     "auto (default: as the header says), none or 0 (as\nstored), 90, 180 or 270 (turned clockwise from as\nstored), "
     "for headers set wrongly",
     [](const std::string& value, Options& options) -> std::string {
       // The rotation codes turn counter-clockwise: 1 is 90 degrees that way, 270 clockwise.
       static const std::pair<const char*, int8_t> kTurns[] = {
           {"auto", pcd::kHeaderRotation}, {"none", 0}, {"0", 0}, {"90", 3}, {"180", 2}, {"270", 1}};
       // Names must match exactly, so "090" is refused. For "90" the code is 3, since three
       // quarter turns counter-clockwise equal one clockwise.
       for (const auto& [name, code] : kTurns) {
         if (value == name) {
           options.rotation = code;
           return {};
         }
       }
       return "takes auto, none, 0, 90, 180 or 270";
     },
     nullptr},
    {0, "force", nullptr, "replace outputs that exist already (long form only)", nullptr, &Options::force},
    {'n', "skip-existing", nullptr,
     "leave outputs that exist already alone and count them\nas skipped, e.g. to resume an interrupted batch",
     nullptr, &Options::skipExisting},
    {0, "strict", nullptr,
     "a file the reader warns of (damaged, cut short, sectors\nof a disc image mended or lost) fails, its output not\n"
     "written; so does a disc image that lacks pictures",
     nullptr, &Options::strict},
    {'q', "quiet", nullptr, "no progress bar (it is shown only on a terminal anyway)", nullptr, &Options::quiet},
    {0, "progress", nullptr, "the progress bar even when standard error is not a\nterminal", nullptr,
     &Options::progress},
    {0, "print0", nullptr, "end each output's name with a NUL instead of a line end,\nfor xargs -0", nullptr,
     &Options::print0},
    {0, "info", nullptr,
     "show {reader}'s version and file types, and each\ninput's width, height and header, each disc image's\n"
     "layout, sessions and damaged sectors; convert nothing",
     nullptr, &Options::info},
    {0, "pictures", "LIST",
     "of each disc, only the pictures numbered so (1-5,9:\nIMG0001.PCD to IMG0005.PCD and IMG0009.PCD) and its\noverview",
     [](const std::string& value, Options& options) -> std::string {
       // A second --pictures replaces the first one's list instead of adding to it, as other
       // repeated options also let the last value win.
       options.pictures.clear();
       // The bound includes value.size() so that an empty last item is still examined: "1," leaves
       // an empty range at 2, which parseCount refuses. An empty LIST is refused the same way.
       for (size_t at = 0; at <= value.size();) {
         const size_t end = std::min(value.find(',', at), value.size());
         const std::string range = value.substr(at, end - at);
         const size_t dash = range.find('-');
         unsigned long from = 0, to = 0;
         // Without a dash, substr(0, npos) is the whole item. "-5" fails for its empty start,
         // "1-2-3" because "2-3" is no number, and "5-3" because it runs backwards.
         if (!parseCount(range.substr(0, dash), 99999, from) ||
             (dash != std::string::npos && !parseCount(range.substr(dash + 1), 99999, to)) ||
             (dash != std::string::npos && to < from))
           return "takes picture numbers and ranges from 1, such as 1-5,9";
         // A single number becomes a range of one. "1-5,9" gives {1, 5} and then {9, 9};
         // overlapping or repeated ranges are kept as given.
         options.pictures.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(dash == std::string::npos ? from : to)});
         at = end + 1;
       }
       return {};
     },
     nullptr},
    {0, "extract", nullptr,
     "write each disc image's original files (PHOTO_CD/IMAGES/*.PCD,\nPHOTO_CD/OVERVIEW.PCD), mended where parity mends them,\n"
     "into the folder the outputs would go to; convert nothing",
     nullptr, &Options::extract},
    {0, "manifest", nullptr,
     "write into each output folder (each disc's) pcd2bmp-manifest.json:\nthe sources and their SHA-256, sectors checked, mended\n"
     "and lost, warnings, options, and each output's SHA-256",
     nullptr, &Options::manifest},
    {0, "bag", nullptr,
     "make -o DIR a BagIt bag (RFC 8493): the outputs and their\nmanifest under DIR/data, the tag files and SHA-256\nmanifests beside it",
     nullptr, &Options::bag},
    {0, "verify", nullptr,
     "check each operand, a bag, again: every file changed,\nadded or gone is named; convert nothing",
     nullptr, &Options::verify},
    {0, "json", nullptr, "with --info: all of it as one JSON document (the\nREADME has its schema)", nullptr,
     &Options::json},
    {0, "version", nullptr, "the program's and {reader}'s version", nullptr, &Options::version},
    {'h', "help", nullptr, "this text", nullptr, &Options::help},
};

// The option that arg spells, with the option's name as spelled ("-j", "--jobs") and the
// value attached to it ("-j4", "--jobs=4"); null when arg is no option's.
const OptionEntry* findOption(const std::string& arg, std::string& spelled, std::string& attached,
                              bool& hasAttached) {
  // Expects an argument that starts with a dash and has more after it; parseOptions has already
  // dealt with "", "-" and "--".
  const bool isLong = arg.compare(0, 2, "--") == 0;
  // A long option without '=' gets npos here: substr then takes the whole argument and the size
  // comparison below finds nothing attached.
  const size_t nameEnd = isLong ? arg.find('=') : 2;
  spelled = arg.substr(0, nameEnd);
  // "--jobs=" counts as having a value, an empty one, so parseOptions hands that to the option
  // instead of taking the next argument.
  hasAttached = nameEnd < arg.size();
  // Only the long form drops an '='. "-j4" gives "4", but "-j=4" gives "=4", which is then refused
  // as a number.
  attached = hasAttached ? arg.substr(nameEnd + (isLong ? 1 : 0)) : "";
  for (const OptionEntry& option : kOptions) {
    // Long names must match in full, with no abbreviations. A long flag with a value, such as
    // "--force=1", still matches, which lets parseOptions say that it takes no value; "-nq"
    // matches nothing and is reported as unknown.
    const bool named = isLong ? spelled == std::string("--") + option.longName
                              : option.shortName != 0 && spelled[1] == option.shortName;
    // A short option without a value takes nothing after its letter.
    if (named && (isLong || option.valueName || !hasAttached)) return &option;
  }
  return nullptr;
}

// The operands: inputs, and an output name (OUT.bmp, .png, .tif, .tiff, .jpg, .jpeg) as
// the second of exactly two when no -o is given.
std::string assignOperands(std::vector<std::string> operands, Options& options) {
  const auto isOutputName = [](const std::string& name) {
    OutputFormat format;
    return formatOfName(name, format);
  };
  // The output name is taken out before the loop below, which refuses every output name still
  // among the operands. With -o the second operand stays in, so "a.pcd b.png -o DIR" is refused,
  // as is "a.pcd b.png c.png".
  if (operands.size() == 2 && isOutputName(operands[1]) && options.outputs.folder.empty()) {
    options.outputs.name = operands[1];
    operands.pop_back();
  }
  for (const std::string& operand : operands) {
    if (isOutputName(operand)) return operand + ": an output name goes after a single input (or use -o DIR)";
  }
  options.inputs = std::move(operands);
  // --info may run without operands, since it can describe the reader alone; every other mode that
  // gets this far needs at least one.
  if (options.inputs.empty() && !options.info) return "no input file";
  return {};
}

// Each {name} in text replaced by its value.
std::string substituted(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, value] : values) {
    // The search resumes after the inserted value, so a value that contains its own name cannot
    // loop forever. Pairs are applied in order, and a later one also sees the text that earlier
    // ones put in.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  }
  return text;
}

// The options' lines of --help: each option's spellings, then its words from column 24.
std::string optionLines(const std::string& reader) {
  // usageText writes its "--" line by hand with the words at this same column, so a change here
  // must be made there too.
  constexpr size_t kWordsColumn = 24;
  std::string lines;
  for (const OptionEntry& option : kOptions) {
    std::string names = option.shortName ? std::string("-") + option.shortName + ", " : "";
    names += std::string("--") + option.longName + (option.valueName ? std::string(" ") + option.valueName : "");
    // Values are put in before the text is split, so a line end inside a value would be indented
    // like the others.
    const std::string words = substituted(option.help, {{"{reader}", reader}, {"{levels}", pcd::levelNames()}});
    std::string line = "  " + names;
    // Pads to the words' column but keeps at least two spaces: "  -j, --jobs N" is 14 long and
    // gets 10. Spellings longer than 22 would push their first line of words to the right.
    line += std::string(line.size() + 2 <= kWordsColumn ? kWordsColumn - line.size() : 2, ' ');
    // Splits the words at line ends; the first piece follows the spellings and the later ones
    // follow 24 spaces. The inclusive bound gives an option with empty help its line too.
    for (size_t at = 0; at <= words.size();) {
      const size_t end = std::min(words.find('\n', at), words.size());
      lines += (at == 0 ? line : std::string(kWordsColumn, ' ')) + words.substr(at, end - at) + "\n";
      at = end + 1;
    }
  }
  return lines;
}

}  // namespace

unsigned defaultThreads() {
  // hardware_concurrency returns 0 when it cannot tell, which the lower bound turns into 1; 32
  // processors give 16.
  return std::clamp(std::thread::hardware_concurrency(), 1u, kDefaultThreadsLimit);
}

// Makes two passes over args, then checks for options that exclude each other, then assigns the
// operands. The caller should pass a fresh Options, since values already there count as given, for
// instance in the conflict checks.
std::string parseOptions(const std::vector<std::string>& args, Options& options) {
  // Asking for help or the version is answered whatever else the command line holds.
  for (const std::string& arg : args) {
    // What follows "--" is a file name, so "-- --help" asks for no help. This pass does not know
    // which arguments are values, so "-o --help" does show the help.
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return {};
    }
    // The scan goes on instead of returning, so a later --help still wins over --version.
    if (arg == "--version") options.version = true;
  }
  // Nothing else has been parsed at this point: the inputs are empty and the other options hold
  // their defaults.
  if (options.version) return {};
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as operands, which also guarantees findOption a
    // character after the dash.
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
    const OptionEntry* option = findOption(arg, spelled, value, attached);
    if (!option) return "unknown option " + arg;
    // Only long flags get here, as findOption does not match a short flag with text after its
    // letter.
    if (!option->valueName && attached) return spelled + " takes no value";
    if (option->valueName && !attached) {
      if (i + 1 == args.size()) return spelled + " needs a value";
      // The next argument is taken whatever it looks like, which lets "--exposure -1" pass a
      // negative number. It also means that "-o --strict" names a folder and leaves strict off.
      value = args[++i];
    }
    // Each table entry has either a flag or a take function, never both, so take is not null in
    // the other branch.
    if (option->flag) {
      options.*option->flag = true;
    } else if (const std::string wrong = option->take(value, options); !wrong.empty()) {
      return spelled + " " + wrong;
    }
  }
  // These checks wait until all arguments are read, so the order of options does not matter. The
  // first conflict in this order is the one reported: "--verify --bag" without a folder complains
  // of the missing -o.
  if (options.force && options.skipExisting) return "--force and --skip-existing exclude each other";
  if (options.quiet && options.progress) return "-q and --progress exclude each other";
  if (options.json && !options.info) return "--json goes with --info: a conversion writes no JSON";
  if (options.bag && options.outputs.folder.empty()) return "--bag makes the folder of -o DIR a bag: it needs -o DIR";
  if (options.verify && (options.info || options.bag)) return "--verify checks bags and converts nothing: it goes alone";
  if (options.extract && (options.info || options.verify || options.bag || options.manifest))
    return "--extract takes files out of disc images and converts nothing: it goes alone";
  // Comes last because it depends on the folder and on info, and either option may stand after the
  // operands it affects.
  return assignOperands(std::move(operands), options);
}

// module changes the wording in three places: what the conversion goes through, the reader named
// in the options' help, and the exit statuses, where 3 is listed only for the program that loads
// the module and 143 only for the other. The option lines come from the table; the rest is written
// here by hand, so a change to exit statuses or accepted inputs must be repeated in this text.
std::string usageText(bool module) {
  const std::string reader = module ? "the module" : "the decoder";
  return std::string("usage: pcd2bmp [options] IN.pcd [OUT.bmp|OUT.png|OUT.tif|OUT.jpg]\n"
                     "       pcd2bmp [options] [-o DIR] IN...\n"
                     "       pcd2bmp --info [IN...]\n"
                     "Converts Photo CD image pacs to BMP, PNG, TIFF or JPEG files through\n") +
         (module ? "PX31PCD.dil" : "the decoder built in") +
         ". An input is an image pac, a folder of them, or a disc:\n"
         "a disc's folder (its root, PHOTO_CD or IMAGES) or a disc image (ISO, BIN/CUE,\n"
         "raw BIN or IMG, CloneCD), which stands for its pictures and its overview.\n"
         "Without OUT or -o, each output is the input's name with the format's extension\n"
         "(.bmp, .png, .tif, .jpg); a disc's go into the current folder, several discs\n"
         "each into a subfolder named after the disc. Each output written is listed on\n"
         "standard output, one a line.\n"
         "\n" +
         optionLines(reader) +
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
