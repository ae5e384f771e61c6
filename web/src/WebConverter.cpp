// The converter in one of the page's workers. The page gives the command line a pcd2bmp run
// would be given, one argument a line, over the user's files as the worker's file system
// holds them (mounted from the browser's file objects, read piece by piece), the outputs into
// the worker's memory. It asks for the plan (each job's input and output), then each worker
// converts the jobs it is handed, one at a time, through the converter's own batch, readers
// and writers: each file is byte for byte the file pcd2bmp writes with the same options.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Batch.h"
#include "CoreReader.h"
#include "DiscPlatform.h"
#include "Json.h"
#include "PosixEncoders.h"
#include "Program.h"
#include "WebFiles.h"
#include "WebProcess.h"

// How far the job in hand is, 0 to 1, told to the worker's script.
EM_JS(void, web_converter_progress, (double fraction), { Module["onConversionProgress"](fraction); });

namespace {

std::vector<std::string> argumentsOf(const std::string& lines) {
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= lines.size()) {
    const size_t end = std::min(lines.find('\n', start), lines.size());
    if (end > start) args.push_back(lines.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

// A run over the native program's reader and encoders, planned once for its command line.
struct Run {
  explicit Run(const std::string& lines) : args(lines) {
    status = planRun(argumentsOf(lines), discPlatform.platform(), discs, plan);
  }
  const Platform& platform() const { return discPlatform.platform(); }

  const std::string args;
  WebFiles files;
  CoreReader reader;
  PosixEncoders encoders;
  WebProcess process;
  const Platform system{files, reader, encoders, process};
  DiscImages discs;
  const DiscPlatform discPlatform{system, discs};
  RunPlan plan;
  int status = 0;
};

Run& runFor(const char* lines) {
  static std::unique_ptr<Run> run;
  if (!run || run->args != lines) run = std::make_unique<Run>(lines);
  return *run;
}

// What the batch tells of the one job it converts: the outputs and the lines, for the page.
class JobReport final : public BatchReport {
 public:
  void written(const std::string& output) override { outputs_.push_back(output); }
  void error(const std::string& line) override { lines_ += line + "\n"; }
  bool showsProgress() const override { return true; }
  void progress(size_t, double fraction, const std::string&) override { web_converter_progress(fraction); }
  void finished(size_t) override {}
  void abandoned(size_t) override {}
  void ended() override {}

  const std::vector<std::string>& outputs() const { return outputs_; }
  const std::string& lines() const { return lines_; }

 private:
  std::vector<std::string> outputs_;
  std::string lines_;
};

// The last answer, valid until the next call.
std::string answer;

const char* answerWith(const std::string& json) {
  answer = json;
  return answer.c_str();
}

}  // namespace

extern "C" {

// {"status": kPlanned (-1) or the run's exit status, "messages": its standard error so far,
//  "jobs": [{"input", "output", "error"}...]}.
EMSCRIPTEN_KEEPALIVE const char* web_converter_plan(const char* lines) {
  const Run& run = runFor(lines);
  std::string jobs;
  for (const Job& job : run.plan.jobs) {
    jobs += std::string(jobs.empty() ? "" : ",") + "{\"input\":" + jsonString(job.input) +
            ",\"output\":" + jsonString(job.output) + ",\"error\":" + jsonString(job.error) + "}";
  }
  return answerWith("{\"status\":" + std::to_string(run.status) + ",\"messages\":" +
                    jsonString(run.process.errText()) + ",\"jobs\":[" + jobs + "]}");
}

// Converts job `index` of the plan: {"converted": 0 or 1, "warned": 0 or 1, "output": its
// name, handed to the script (WebFiles.h), "lines": the failure or warnings, as pcd2bmp says them}.
EMSCRIPTEN_KEEPALIVE const char* web_converter_convert(const char* lines, int index) {
  Run& run = runFor(lines);
  if (run.status != kPlanned || index < 0 || static_cast<size_t>(index) >= run.plan.jobs.size())
    return answerWith("{\"converted\":0,\"warned\":0,\"output\":\"\",\"lines\":" +
                      jsonString(run.process.errText() + "no job " + std::to_string(index) + " in the plan\n") + "}");
  const size_t before = run.process.errText().size();
  if (!makeOutputFolder(run.platform(), run.plan.options, run.plan.jobs))
    return answerWith("{\"converted\":0,\"warned\":0,\"output\":\"\",\"lines\":" +
                      jsonString(run.process.errText().substr(before)) + "}");
  const Job& job = run.plan.jobs[static_cast<size_t>(index)];
  JobReport report;
  const BatchResult result = runBatch(run.platform(), {job}, conversionSettings(run.plan.options, run.plan.space, run.plan.settings), 1,
                                      report, run.process.listenForInterrupts(0));
  return answerWith("{\"converted\":" + std::to_string(result.converted) + ",\"warned\":" +
                    std::to_string(result.warned) + ",\"output\":" +
                    jsonString(report.outputs().empty() ? "" : report.outputs().front()) + ",\"lines\":" +
                    jsonString(report.lines()) + "}");
}

// pcd2bmp --info over the inputs: {"status", "out", "err"}.
EMSCRIPTEN_KEEPALIVE const char* web_converter_info(const char* lines) {
  WebFiles files;
  CoreReader reader;
  PosixEncoders encoders;
  WebProcess process;
  const int status = runPcd2bmp(argumentsOf(std::string("--info\n") + lines), Platform{files, reader, encoders, process});
  return answerWith("{\"status\":" + std::to_string(status) + ",\"out\":" + jsonString(process.outText()) +
                    ",\"err\":" + jsonString(process.errText()) + "}");
}

}  // extern "C"
