/*
 * Reads the command line into Options and supplies the usage text. parseOptions first looks for a
 * request for help, then walks the arguments once, storing option values and collecting the rest
 * as operands. assignOperands runs last, because whether a name may be an output depends on the
 * number of operands and on -o, which can stand anywhere. An empty string returned means success;
 * other text is the message for the user.
 */
#include "Options.h"

#include <cstdlib>

#include "pcd/level.h"

namespace {

bool isOutputName(const std::string& name) {
  OutputFormat format;
  return formatOfName(name, format);
}

// A whole decimal number in 1..limit.
bool parseCount(const std::string& text, unsigned long limit, unsigned long& value) {
  // strtoul would skip leading spaces and accept a sign, turning "-1" into a huge number, so the
  // first character has to be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, 10);
  // "12x" fails because end stops at the x. A number too large for the type comes back as the
  // largest unsigned long, which is above the limits used here. value is written even when the
  // result is false.
  return *end == '\0' && value >= 1 && value <= limit;
}

// The operands: inputs, and an output name (OUT.bmp, .png, .tif or .tiff) as the second of
// exactly two when no -o is given.
std::string assignOperands(std::vector<std::string> operands, Options& options) {
  // "a.pcd b.bmp" becomes the input a.pcd and the output b.bmp. With -o the second name stays
  // among the operands, and the loop below refuses it.
  if (operands.size() == 2 && isOutputName(operands[1]) && options.outputFolder.empty()) {
    options.output = operands[1];
    operands.pop_back();
  }
  for (const std::string& operand : operands) {
    if (isOutputName(operand))
      return operand + ": an output name goes after a single input (or use -o DIR)";
  }
  options.inputs = std::move(operands);
  // --info may stand alone, as it can show the module's details without an input.
  if (options.inputs.empty() && !options.info) return "no input file";
  return {};
}

}  // namespace

std::string parseOptions(const std::vector<std::string>& args, Options& options) {
  // Asking for help is answered whatever else the command line holds.
  for (const std::string& arg : args) {
    // What follows "--" is a file name, so a file called -h can still be given.
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return {};
    }
  }
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as operands, and the empty test also has to come
    // before arg[0] is looked at.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      operands.push_back(arg);
      continue;
    }
    const bool takesValue =
        arg == "-o" || arg == "-j" || arg == "--strip" || arg == "--resolution" || arg == "-f";
    // Checked here once, so that each args[++i] below has an element to read. The value is taken
    // whatever it looks like: in "-o -q" the folder is named -q.
    if (takesValue && i + 1 == args.size()) return arg + " needs a value";
    unsigned long count = 0;
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--info") {
      options.info = true;
    } else if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--progress") {
      options.progress = true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "-f") {
      OutputFormat format;
      if (!parseFormat(args[++i], format)) return "-f takes bmp, png or tiff";
      options.format = format;
    } else if (arg == "-o") {
      options.outputFolder = args[++i];
      // An empty outputFolder stands for no -o at all, so an empty value would otherwise be
      // ignored silently.
      if (options.outputFolder.empty()) return "-o needs a folder";
    } else if (arg == "-j") {
      if (!parseCount(args[++i], kMaxThreads, count))
        return "-j takes a number of threads from 1 to " + std::to_string(kMaxThreads);
      options.threads = static_cast<unsigned>(count);
    } else if (arg == "--strip") {
      if (!parseCount(args[++i], kMaxStripRows, count))
        return "--strip takes a number of rows from 1 to " + std::to_string(kMaxStripRows);
      options.stripRows = static_cast<uint32_t>(count);
    } else if (arg == "--resolution") {
      options.resolution = args[++i];
      // Parsed only to check the name; the text itself is what options keeps.
      pcd::Level level;
      if (!pcd::parseLevel(options.resolution.c_str(), level))
        return "--resolution takes one of " + std::string(pcd::levelNames());
    } else {
      return "unknown option " + arg;
    }
  }
  return assignOperands(std::move(operands), options);
}

const char* usageText() {
  // Built on the first call and kept until the program ends, so the pointer returned stays valid.
  static const std::string text =
      std::string("usage: pcd2bmp [options] IN.pcd [OUT.bmp|OUT.png|OUT.tif]\n"
                  "       pcd2bmp [options] -o DIR IN.pcd...\n"
                  "       pcd2bmp --info [IN.pcd...]\n"
                  "Converts Photo CD image pacs to 24-bit BMP, PNG or TIFF files through\n"
                  "PX31PCD.dil. Without OUT or -o, each output is the input's name with the\n"
                  "format's extension (.bmp, .png, .tif).\n"
                  "\n"
                  "  -f FORMAT   bmp, png or tiff (default: by OUT's extension, else bmp)\n"
                  "  -o DIR      write the outputs into the existing folder DIR\n"
                  "  -j N        convert N files at once (1 to 64, default 1)\n"
                  "  --strip N   rows per read from the module (1 to 32767, default 16)\n"
                  "  --resolution LEVEL\n"
                  "              the level our PCDLIB32.dll presents, one of\n"
                  "              ") +
      pcd::levelNames() +
      "\n"
      "              (default max: the highest level each file holds); it sets\n"
      "              PCDLIB_RESOLUTION for the run\n"
      "  --force     replace outputs that exist already\n"
      "  -q, --quiet no progress bar (it is shown only on a terminal anyway)\n"
      "  --progress  the progress bar even when standard error is not a terminal\n"
      "  --info      show the module's version and file types, and each input's\n"
      "              width and height; convert nothing\n"
      "  -h, --help  this text\n"
      "  --          everything after it is a file name\n"
      "\n"
      "Exit status: 0 all converted, 1 some files failed (the others are converted),\n"
      "2 wrong command line, 3 the module could not be loaded.\n";
  return text.c_str();
}
