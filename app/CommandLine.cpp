/*
 * Turns the argument list into a CommandLine and checks that the options fit together. parse()
 * walks the arguments once and stops at the first error; the combination checks follow, each
 * acting only while cl.error is still empty. The caller therefore gets one message, the first, and
 * has to look at cl.error before using the other fields.
 */
#include "CommandLine.h"

#include <cstdlib>

namespace {
// Digits only: "", "-1", "+5" and " 7" are refused, though strtoull alone would accept a sign or
// leading space. On false `out` keeps its value. A number too big for 64 bits becomes the largest
// uint64_t, which the range test of --stage then refuses.
bool parseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}
}  // namespace

// One string constant, so the caller must not free it. It is kept by hand apart from parse(): a
// new option needs an entry here and a branch there.
const char* CommandLine::usage() {
    return "usage: pelto [options]\n"
           "  -h, --help           show this help\n"
           "  --version            print the version and quit\n"
           "  --headless           run without a window (software rendering off screen, 1/60 s a frame);\n"
           "                       without --frames the game quits 0.5 s after its title, the gallery after 2 s\n"
           "  --data-dir DIR       data folder (default $XDG_DATA_HOME/pelto or ~/.local/share/pelto)\n"
           "  --frames N           quit after N frames (a stage run counts the stage's frames, not loading)\n"
           "  --screenshot FILE    save the last frame shown as PNG or JPEG (by extension)\n"
           "  --config FILE        read settings from FILE (see docs/settings.md)\n"
           "  --asset-url URL      asset server base URL (ends in /)\n"
           "  --asset-env ENV      asset server environment name\n"
           "  --demo               run the engine demo scene instead of the game\n"
           "  --physics-demo       run the physics demo: bodies dropped onto polygon walls\n"
           "  --gallery            lay out every stage object kind with its animations\n"
           "  --tour DIR           tap through every screen and popup, one DIR/<screen>-<state>.png each\n"
           "  --session            play on from where the data folder left off with taps and drags: the\n"
           "                       tutorial and its gacha, normal stages to 10, the running event's first\n"
           "                       three stages; prints\n"
           "                       \"stored: ...\" lines, then \"session: done\" (exit 0) or one\n"
           "                       \"session: stopped: ...\" line (exit 4)\n"
           "  --profile            at the end print the median and p99 of the frames' update and draw\n"
           "designer tools (a stage run prints \"result: cleared|failed|unfinished\", exit 0, 3 or 4):\n"
           "  --stage N            play normal stage N right after loading (tutorial done when N > 2)\n"
           "  --event              with --stage: play event stage N (of the event running now)\n"
           "  --play-tmx FILE      play a TMX map as the current stage (R reloads it in a window)\n"
           "  --shots LIST         fire \"ANGLE:PULL,...\" (degrees counter-clockwise from +x, drag length)\n"
           "  --autoplay           fire the stage's stored solution\n"
           "  --solve              search shots that clear the stage, print them in the --shots form, play them\n"
           "  --survey             count the single shots (every 3 degrees, four pulls) that clear the stage;\n"
           "                       prints \"survey: ...\" instead of a result, exit 0\n"
           "  --aim ANGLE:PULL     hold that drag and print its aim line, \"aim: x,y x,y ...\" (each dot's\n"
           "                       centre in design units), then quit (exit 0)\n"
           "  --trace              with --shots or --autoplay: print \"trace: F x,y\" every frame of the first\n"
           "                       arrow (frame, its centre in design units) until it stops or leaves the screen\n"
           "exit codes: 0 done, 1 the window or the game could not start, 2 bad flags, settings or data\n"
           "            folder, 3 stage failed, 4 stage or session unfinished, 5 the database cannot be used,\n"
           "            6 another pelto runs on the same data folder (nothing of it touched)\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Takes the argument after args[i] and leaves i on it, so that the loop's ++i moves past it:
    // for {"--frames", "60"} i goes from 0 to 1 and `out` becomes "60". The argument is taken as
    // it stands, even if it starts with dashes. When none is left it sets the error, which ends
    // the loop.
    auto value = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size()) {
            cl.error = args[i] + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    // Testing the error here keeps a later argument from overwriting the first message. An option
    // given twice keeps its last value.
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--demo") cl.demo = true;
        else if (a == "--physics-demo") cl.physicsDemo = true;
        else if (a == "--data-dir") value(i, cl.dataDir);
        else if (a == "--screenshot") value(i, cl.screenshot);
        else if (a == "--config") value(i, cl.configFile);
        else if (a == "--asset-url") value(i, cl.assetUrl);
        else if (a == "--asset-env") value(i, cl.assetEnv);
        else if (a == "--event") cl.event = true;
        else if (a == "--autoplay") cl.autoplay = true;
        else if (a == "--solve") cl.solve = true;
        else if (a == "--survey") cl.survey = true;
        else if (a == "--gallery") cl.gallery = true;
        else if (a == "--profile") cl.profile = true;
        else if (a == "--session") cl.session = true;
        else if (a == "--play-tmx") value(i, cl.playTmx);
        else if (a == "--tour") value(i, cl.tourDir);
        else if (a == "--shots") value(i, cl.shots);
        else if (a == "--aim") value(i, cl.aim);
        else if (a == "--trace") cl.trace = true;
        else if (a == "--stage") {
            // Starts at 0 so that cl.stage gets a defined value when the argument is missing or
            // not a number.
            uint64_t n = 0;
            // value() has already set its own message when it returns false, and the && keeps this
            // one from replacing it. Refusing 0 lets the checks below read cl.stage == 0 as "not
            // given"; the upper limit keeps an accepted number within int for the cast.
            if (value(i, v) && (!parseCount(v, n) || n < 1 || n > 100000)) cl.error = "--stage needs a stage number, not \"" + v + "\"";
            cl.stage = static_cast<int>(n);
        } else if (a == "--frames") {
            // No range test here, so "--frames 0" is accepted.
            if (value(i, v) && !parseCount(v, cl.frames)) cl.error = "--frames needs a whole number, not \"" + v + "\"";
        } else cl.error = "unknown option \"" + a + "\"";
    }
    // Counts how many ways of playing the stage were asked for; --shots and --aim count when their
    // text is not empty. "--shots 45:80 --solve" gives 2 and is refused below.
    int modes = (cl.shots.empty() ? 0 : 1) + (cl.autoplay ? 1 : 0) + (cl.solve ? 1 : 0) + (cl.survey ? 1 : 0) +
                (cl.aim.empty() ? 0 : 1);
    if (cl.error.empty() && modes > 1) cl.error = "--shots, --autoplay, --solve, --survey and --aim exclude each other";
    // --trace is no mode of its own, so it is left out of the count and tied to the two modes that
    // fire given shots.
    if (cl.error.empty() && cl.trace && cl.shots.empty() && !cl.autoplay) cl.error = "--trace needs --shots or --autoplay";
    // A map from --play-tmx does not satisfy this; --event needs the stage number.
    if (cl.error.empty() && cl.event && cl.stage == 0) cl.error = "--event needs --stage N";
    // --event is not listed because the check above already ties it to --stage.
    bool otherRun =
        cl.stage > 0 || !cl.playTmx.empty() || !cl.tourDir.empty() || cl.gallery || cl.demo || cl.physicsDemo;
    if (cl.error.empty() && cl.session && otherRun)
        cl.error = "--session plays the game from its title: not with --stage, --play-tmx, --tour, --gallery or a demo";
    // This also refuses --session with a mode such as --solve: the mode needs --stage or
    // --play-tmx, and the check before it bars both from a session.
    if (cl.error.empty() && modes > 0 && cl.stage == 0 && cl.playTmx.empty())
        cl.error = "--shots, --autoplay, --solve, --survey and --aim need --stage N or --play-tmx FILE";
    return cl;
}
