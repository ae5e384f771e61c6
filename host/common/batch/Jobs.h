#pragma once
// Which file each input is converted to.
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Files.h"
#include "OutputFormat.h"
#include "PathRules.h"

// What the command line says of the outputs.
struct OutputChoice {
  std::string name;    // OUT, only with a single input
  std::string folder;  // -o DIR
  std::optional<OutputFormat> format;  // -f FORMAT; else OUT's extension's, else BMP
};

// One file to convert: an operand, or one of the files that a folder or a disc image stands
// for (DiscFolders.h, DiscImages.h).
struct Input {
  Input(std::string path, std::string disc = {}, std::string error = {})
      : path(std::move(path)), disc(std::move(disc)), error(std::move(error)) {}

  std::string path;
  // A folder's or a disc image's file: the disc's name, and its output goes into -o DIR or
  // the current folder; "" for a file given as itself.
  std::string disc;
  std::string error;  // why the operand stands for no file (a folder without image pacs)
  std::vector<std::string> discPacs;  // a disc's overview: the disc's image pacs
  // The folder given that holds it, where it is one of a box's files (a folder's, not a
  // disc's): taken if it is an image pac or a disc image. Once disc images are expanded, set
  // only on the pictures of a box's disc images, whose discs each go into a subfolder.
  std::string box;
  // A picture of a disc image named by the path the messages print for it
  // ("disc.cue/PHOTO_CD/IMAGES/IMG0005.PCD"): that picture alone, its output nameable.
  bool named = false;
};

struct Job {
  Job(std::string input, std::string output, OutputFormat format = OutputFormat::Bmp, std::string error = {},
      std::vector<std::string> discPacs = {})
      : input(std::move(input)), output(std::move(output)), format(format), error(std::move(error)),
        discPacs(std::move(discPacs)) {}

  std::string input;
  std::string output;
  OutputFormat format = OutputFormat::Bmp;
  std::string error;  // why the job fails at once: its input is no file, its output unwritable
  std::vector<std::string> discPacs;  // the input's
  std::string folder;  // a disc's subfolder, made before the first of its outputs is written
  // The input whose output has the name this one's would have had, when a disc's (or a
  // folder's) files clash: this one's output took a name of its own ("IMG0001-2.bmp").
  std::string clashesWith;
};

// The input's name with its extension (if any) replaced by extension (".bmp").
std::string outputNameFor(const std::string& input, const char* extension, const PathRules& rules);

// folder joined with the last name of input, its extension replaced by extension. The
// separator added is the one the folder uses, else the input's, else the rules' own, so that
// names print as typed.
std::string outputNameInFolder(const std::string& input, const std::string& folder,
                               const char* extension, const PathRules& rules);

// With exactly two operands and no output named otherwise, the second names the output when
// it neither ends in .pcd nor is an image pac, an overview or a folder on disk: it is taken
// off the operands.
void takeOutputOperand(std::vector<std::string>& operands, OutputChoice& outputs, const Files& files);

// One job per input, in -f's format, else in the format of the output name's extension, else
// BMP. The reason instead when the output name's extension names no format we write and -f
// is not given, -o names a file that is not a folder (a missing folder is made later), two
// inputs given as themselves (or any two with an output named) would go to the same output,
// or an output would replace its own input. Where a disc's or a folder's file would go to
// another's output (two pictures of one name on a disc, names made equal by the disc
// reader's replaced characters, an IMAGES/OVERVIEW.PCD beside the overview), the later one's
// output takes the first free name NAME-2, NAME-3, ... and its clashesWith names the other
// input; a disc's overview keeps its name before its pictures. warning:
// "" or why an output name looks like another format than -f's. A job whose input failed,
// or whose output has a name the system cannot make, carries the reason. Where the inputs
// come from more than one disc, or from a box's disc images, each disc's outputs go into a
// subfolder of -o DIR (or of the current folder) named after the disc, the job's folder, to
// be made.
std::string planJobs(const std::vector<Input>& inputs, const OutputChoice& outputs, const Files& files,
                     std::vector<Job>& jobs, std::string& warning);
