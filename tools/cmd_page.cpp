// varnel page: pages of a document through the platform's renderer, one or
// many at once on threads over the one loaded document.
#include "commands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "cli_args.h"
#include "document_run.h"
#include "trust_options.h"
#include "file_io.h"
#include "page_list.h"
#include "page_output.h"
#include "text_options.h"
#include "varnel/host.h"

namespace cli {

namespace {

// Prints what was left out; under --strict the first of them fails the page.
bool ReportLeftOut(const char* name, const std::vector<std::string>& lines, bool strict,
                   std::string& error) {
  // Strict mode prints nothing here: the first line goes back in error for the caller to report,
  // and later lines are dropped. With no lines, both modes return true.
  if (strict && !lines.empty()) {
    error = lines.front() + " (--strict)";
    return false;
  }
  for (const std::string& line : lines) std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  return true;
}

// What every page of one run is drawn with.
struct PageOptions {
  varnel::host::DrawOptions draw;
  std::string timeoutText;  // as given
};

// Names the pages together when many is true, because a run of many shares one clock and the limit
// is not that of a single page.
std::string TimedOut(const PageOptions& options, bool many) {
  return std::string(many ? "the pages took" : "the page took") + " more than " +
         options.timeoutText + " s to render (--timeout)";
}

// `error` of page `number` as a line of a run of many: the host layer's
// messages about the page itself name it already ("page 2: ...").
std::string OfPage(int number, const std::string& error) {
  const std::string name = "page " + std::to_string(number);
  // The character after the name has to end the number. For page 1, an error starting "page 12: "
  // matches "page 1" but goes on with "2", so it is still prefixed. The size test comes before the
  // reads at name.size().
  const bool named = error.compare(0, name.size(), name) == 0 && error.size() > name.size() &&
                     (error[name.size()] == ':' || error[name.size()] == ',' ||
                      error[name.size()] == ' ');
  return named ? error : name + ": " + error;
}

// The drawn page encoded and written, on the run's clock; `error` as the
// page's failure when it is not.
bool WriteDrawing(const varnel::host::PageDrawing& drawn, const PageOptions& options, bool many,
                  const std::string& path, int threads, std::string& error) {
  std::vector<unsigned char> png;
  bool timedOut = false;
  // A missing picture skips the encoder and leaves timedOut false, so it is reported as an
  // encoding failure, not as a timeout.
  if (!drawn.picture ||
      !varnel::host::EncodeDrawing(*drawn.picture, options.draw, threads, png, timedOut)) {
    error = timedOut ? TimedOut(options, many) : "cannot encode the picture as PNG";
    return false;
  }
  return WriteOutput(path, png.data(), png.size(), error);
}

// "varnel page: " lines and the progress line on standard error, from any
// thread. The progress line is kept only on a terminal, redrawn after each
// page and cleared before any other line.
class PageReporter {
 public:
  PageReporter(const char* name, std::size_t total)
      : name_(name), total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {}
  // Ends the progress line, which Show leaves without a newline, so later output starts on a line
  // of its own. Takes no lock: RunPages joins its threads before the reporter is destroyed.
  ~PageReporter() {
    if (terminal_ && shown_) std::fputs("\n", stderr);
  }

  void Line(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Goes back to the first column and erases to the end of the line. Before the first PageDone
    // nothing has been drawn, so there is nothing to clear or redraw.
    if (terminal_ && shown_) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "varnel %s: %s\n", name_, line.c_str());
    if (terminal_ && shown_) Show();
  }

  void PageDone(bool written) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts finished pages, failed ones included: 3 done with 1 failed means two were written.
    ++done_;
    if (!written) ++failed_;
    if (!terminal_) return;
    std::fputs("\r\033[K", stderr);
    Show();
    shown_ = true;
  }

 private:
  // Called with mutex_ held. It must not lock it itself, since std::mutex is not recursive and
  // Line and PageDone already own it.
  void Show() {
    std::fprintf(stderr, "varnel %s: %zu of %zu pages", name_, done_, total_);
    if (failed_) std::fprintf(stderr, ", %zu failed", failed_);
    std::fflush(stderr);
  }

  const char* name_;
  const std::size_t total_;
  const bool terminal_;
  std::mutex mutex_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  bool shown_ = false;
};

// Every page of `numbers` on `jobs` threads; true when all were written.
bool RunPages(const char* name, const PageOptions& options, const varnel::host::Document& document,
              const std::vector<int>& numbers, int jobs, const PageOutput& out) {
  // Declared before the threads and shared by them by reference, so it has to outlive the joins
  // below.
  PageReporter reporter(name, numbers.size());
  // Each worker draws its next page into the bitmap of its last.
  varnel::host::PageBuffers buffers(jobs);
  // A copy, because the caller's options are const and the buffers pointer is valid only within
  // this call.
  varnel::host::DrawOptions draw = options.draw;
  draw.buffers = &buffers;
  // Index into numbers of the next page to hand out, not a page number.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> allWritten{true};
  auto work = [&]() {
    // The atomic increment returns the old value, so no two workers get the same page. With 3
    // pages and 2 workers, indexes 0, 1 and 2 are drawn, and the values 3 and 4 end the two loops.
    for (std::size_t i = next++; i < numbers.size(); i = next++) {
      const int number = numbers[i];
      std::string error;
      bool written = false;
      // An exception that leaves a thread's function ends the process, so running out of memory is
      // turned into the failure of this one page.
      try {
        // Page numbers count from 1 here and on the command line; the host layer takes an index
        // from 0, so page 3 is index 2.
        varnel::host::PageDrawing drawn =
            varnel::host::DrawPageOf(document, number - 1, draw);
        for (const std::string& line : drawn.warnings) reporter.Line(line);
        if (drawn.ok()) {
          // Encodes on one thread, as the pages themselves already run side by side.
          written = WriteDrawing(drawn, options, true, out.PathOf(number), 1, error);
          // Must follow the encoding, which still reads the picture. It is handed back whether or
          // not the file was written.
          buffers.GiveBack(std::move(drawn.picture));
        } else if (drawn.failure == varnel::host::DrawFailure::kTimedOut) {
          error = TimedOut(options, true);
        } else {
          error = DrawError(drawn, options.timeoutText);
        }
      } catch (const std::bad_alloc&) {
        error = "out of memory";
      }
      // A failed page does not stop the run: the worker reports it and takes the next one. The
      // flag is only ever cleared, so the order in which workers finish does not matter.
      if (!written) {
        allWritten = false;
        reporter.Line(OfPage(number, error));
      }
      reporter.PageDone(written);
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread works too: 4 jobs start three threads, and 1 job starts
  // none.
  for (int t = 1; t < jobs; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads draw the same pages
    }
  }
  work();
  // The workers hold references to locals of this function, and destroying a thread that was not
  // joined ends the process, so the joins must come before the return.
  for (std::thread& thread : threads) thread.join();
  return allWritten;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
// RunPage parses its words against this same table; a change to an option has to be made in both
// places.
const CommandSpec& PageCommand() {
  static const CommandSpec spec = {
      "page",
      "DOC.ofd -o OUT.png [--page N | --pages LIST] [--dpi D] [seals] [stamp text]",
      "pages of a document with their seals",
      "Renders page N (from 1, default 1) of the first document at D dots per inch\n"
      "(default 96) on white, then its seal annotations, whose pictures are taken\n"
      "out of the seal data without any verification. With --pages, renders every\n"
      "page of LIST on several threads over the one loaded document.\n",
      {{"Page",
        {{"o", "OUT", "the page, as PNG (- for standard output); --pages: below"},
         {"page", "N", "page number, from 1 (default 1)"},
         {"pages", "LIST", "pages such as 1-3,7, or all"},
         {"jobs", "J", "pages drawn at once with --pages (default: the cores)"},
         {"dpi", "D", "resolution, 1 to 2400 (default 96)"},
         {"print", "", "draw as for printing, not for the screen (Print, NoView)"}}},
       {"Seals",
        {{"no-seals", "", "leave the seal annotations out"},
         {"cross-out", "", "cross the seals out"},
         {"verify", "",
          "cross out the seals whose signature is not valid (and, with\n"
          "trust anchors, not trusted)"},
         {"gray", "", "grey colour mode of the seals"},
         {"black", "", "black colour mode of the seals (excludes --gray)"}}},
       TrustOptions(),
       {"What cannot be read",
        {{"strict", "", "fail on anything left out instead (exit 1, no output)"},
         {"timeout", "S", "fail when the page (with --pages: all of them) takes more than S seconds"}}},
       TextOptions()},
      "With --text, the stamp text is drawn over every seal.\n"
      "What cannot be read (a picture, template or resource part, a seal whose\n"
      "files are missing) is left out with one line on standard error, as is the\n"
      "rest of a page past the drawing work limit; the page is still written.\n"
      "With --pages, OUT is a folder (made when missing) that gets page-N.png, or a\n"
      "file name in which %d stands for the page number (pages-%d.png; %03d pads it\n"
      "to three digits). A progress\n"
      "line goes to standard error when it is a terminal. The exit status is 0 only\n"
      "when every page was written.\n",
      "  varnel page doc.ofd -o page1.png --dpi 150\n"
      "  varnel page doc.ofd --page 2 --verify -o page2.png\n"
      "  varnel page doc.ofd --pages all --jobs 4 -o out/\n"
      "  varnel page doc.ofd --pages 1-10 -o 'scans/p-%03d.png'\n"};
  return spec;
}

// Option errors are found first and give the usage exit status before the document is opened.
// After that come the font, the document, its trust and its warnings, and then one of two paths:
// RunPages for --pages, or a single page drawn and written right here.
int RunPage(const std::vector<std::string>& words) {
  const char* name = "page";
  Args args;
  std::string error;
  if (!args.Parse(words, PageCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  if (!args.Has("o")) return Fail(name, kExitUsage, "needs -o OUT.png");
  const bool many = args.Has("pages");
  if (many && args.Has("page"))
    return Fail(name, kExitUsage, "--page and --pages exclude each other");
  if (!many && args.Has("jobs")) return Fail(name, kExitUsage, "--jobs needs --pages");
  // With --pages the value of -o is a folder or a pattern, so it is parsed further down by
  // PageOutput instead of being checked as one PNG file.
  if (!many && !CheckPngOutput(args.Get("o"), error)) return Fail(name, kExitUsage, error);
  int number = 1;
  PageOptions options;
  // Checks the form of the number only; whether the document has that page shows when it is drawn.
  if (args.Has("page") && !ParseInt(args.Get("page"), 1, 1000000, number)) {
    return Fail(name, kExitUsage, "--page needs a page number from 1");
  }
  // Parsed now so that a malformed list is a usage error, but resolved to page numbers only once
  // the document's page count is known.
  PageList list;
  if (many && !ParsePageList(args.Get("pages"), list, error)) {
    return Fail(name, kExitUsage, "--pages " + error);
  }
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 job here. --jobs
  // replaces the value.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (args.Has("jobs") && !ParseInt(args.Get("jobs"), 1, 1024, jobs)) {
    return Fail(name, kExitUsage, "--jobs needs a whole number from 1 to 1024");
  }
  if (args.Has("dpi") && !ParseInt(args.Get("dpi"), 1, 2400, options.draw.dpi)) {
    return Fail(name, kExitUsage, "--dpi needs a whole number from 1 to 2400");
  }
  // Stays 0 when --timeout is not given. The test is written as !(timeout > 0) so that NaN, which
  // compares false with everything, is refused as well.
  float timeout = 0;
  if (args.Has("timeout") &&
      (!ParseFloat(args.Get("timeout"), timeout) || !(timeout > 0) || timeout > 1e6f)) {
    return Fail(name, kExitUsage, "--timeout needs a number of seconds above 0");
  }
  options.draw.timeoutSeconds = timeout;
  options.timeoutText = args.Get("timeout");
  options.draw.strict = args.Has("strict");
  if (args.Has("gray") && args.Has("black")) {
    return Fail(name, kExitUsage, "--gray and --black exclude each other");
  }
  // draw.text points at this object when --text is given, so it must live until the last page is
  // drawn.
  varnel::RenderSealParam::TextParam text;
  if (!ReadTextOptions(args, text, error)) return Fail(name, kExitUsage, error);
  PageOutput output;
  if (many && !output.Parse(args.Get("o"), error)) return Fail(name, kExitUsage, error);
  if (!RegisterTextFont(args, text, error)) return Fail(name, kExitFailed, error);
  // A reference into options, not a copy: what is set through draw below also reaches RunPages and
  // WriteDrawing, which are handed options.
  varnel::host::DrawOptions& draw = options.draw;
  draw.seals = !args.Has("no-seals");
  draw.print = args.Has("print");
  draw.crossOut = args.Has("cross-out");
  // With --no-seals there is nothing to cross out, so --verify does not turn this on.
  draw.crossOutNotValid = draw.seals && args.Has("verify");
  // 1 is grey, 2 is black and 0 leaves the colours alone. Both options together were refused
  // above, so the order of the tests does not matter.
  draw.colorMode = args.Has("gray") ? 1 : args.Has("black") ? 2 : 0;
  draw.text = args.Has("text") ? &text : nullptr;

  std::shared_ptr<varnel::host::Document> document =
      OpenFirstDocument(args.Positionals()[0], error);
  if (!document) return Fail(name, kExitFailed, error);
  // draw keeps a pointer to this set, so it has to stay in scope through the drawing on either
  // path.
  std::set<std::string> untrusted;
  if (!UntrustedSeals(args, *document, untrusted, error)) return Fail(name, kExitFailed, error);
  draw.crossOutSignedValues = &untrusted;
  std::vector<std::string> documentWarnings;
  // The prefix sets these apart from a page's own warnings. Under --strict the first one ends the
  // run before any page is drawn.
  for (const std::string& line : document->Warnings()) documentWarnings.push_back("document: " + line);
  if (!ReportLeftOut(name, documentWarnings, draw.strict, error)) {
    return Fail(name, kExitFailed, error);
  }

  if (many) {
    std::vector<int> numbers;
    // Comes before the output is prepared, so a list that does not fit the document fails first.
    if (!list.Resolve(document->PageCount(), numbers, error)) {
      return Fail(name, kExitFailed, error);
    }
    if (!output.Prepare(error)) return Fail(name, kExitUsage, error);
    // No more workers than pages: 8 jobs for 3 pages become 3.
    jobs = std::min<int>(jobs, static_cast<int>(numbers.size()));
    // --timeout is for the whole run: every page, and its encoding, share it.
    draw.clockStart = std::chrono::steady_clock::now();
    return RunPages(name, options, *document, numbers, jobs, output)
               ? kExitOk
               : kExitFailed;
  }
  // Started just before drawing, so opening the document and checking trust do not use up the
  // timeout. The encoding in WriteDrawing gets the same options and with them the same clock.
  draw.clockStart = std::chrono::steady_clock::now();
  varnel::host::PageDrawing drawn = varnel::host::DrawPageOf(*document, number - 1, draw);
  // Printed before the result is tested, so the warnings of a page that failed are shown too.
  for (const std::string& line : drawn.warnings) {
    std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  }
  if (!drawn.ok()) return Fail(name, kExitFailed, DrawError(drawn, options.timeoutText));
  // One page: its encoding has the cores, up to four. A page has a few dozen
  // strips, and past four threads starting each costs about what it saves.
  const int threads =
      static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  if (!WriteDrawing(drawn, options, false, args.Get("o"), threads, error)) {
    return Fail(name, kExitFailed, error);
  }
  return kExitOk;
}

}  // namespace cli
