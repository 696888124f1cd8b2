/*
 * Runs a --host or --join session pass by pass. The first pass opens the session and the UDP link.
 * Each later pass pumps the link, ticks the session, draws the match or the waiting panel, and
 * saves the replays the session has completed. Once the session ends, its reason stays on screen
 * for kEndMessagePasses passes, after which every pass falls back to LocalFrame. All of this state
 * lives in the one OnlinePlay below.
 */
#include "app/online_mode.h"

#include <cstdio>
#include <vector>

#include "app/game.h"
#include "app/loop.h"
#include "app/settings.h"
#include "audio/bgm.h"
#include "audio/presenter.h"
#include "common/fonts.h"
#include "input/input.h"
#include "net/addresses.h"
#include "net/desync_dump.h"
#include "net/online.h"
#include "net/transport.h"
#include "platform/platform.h"
#include "replay/replay.h"

namespace {
// How long the reason a session ended stays on screen before the title.
constexpr int32_t kEndMessagePasses = 240;

// Zero at program start. opened is set by Open on the first pass, and ended by Finish or
// LeaveOnline. After that, endPasses counts the passes the end text has been shown.
struct OnlinePlay {
  bool opened;
  bool linkFailed;
  NetLink link;
  OnlineSession session;
  bool overlay;
  bool ended;
  int32_t endPasses;
  char endText[200];
  char addresses[4][kAddressText];
  int32_t addressCount;
};
OnlinePlay play;

void Open(const Options& o) {
  play.opened = true;
  const bool host = o.mode == Mode::Host;
  // Mixes the wall clock with the millisecond counter shifted left 11 bits, so starts within the
  // same second usually get different seeds.
  const uint32_t seed = GetUnixTime() ^ (static_cast<uint32_t>(GetMillis()) << 11);
  StartOnline(play.session, host, o.inputDelay, seed, bgmList.bgmCount, RulesHash(),
              GetMillis(), o.recordReplays);
  // A link that fails to open is remembered, not retried. The waiting screen then says why, and
  // OnlineFrame skips PumpLink on every pass.
  play.linkFailed = host ? !OpenHostLink(play.link, o.port)
                         : !OpenJoinLink(play.link, o.joinAddress.c_str(), o.port);
  // Up to 4 addresses are collected, though the waiting screen shows at most the first 2.
  if (host) play.addressCount = LocalAddresses(play.addresses, 4);
}

// A dark box from x 20 to 620, 28 pixels per line of text plus 16; for example, 4 lines at y 330
// reach y 458.
void DrawPanel(int y, int lines) { FillBox(20, y, 620, y + 28 * lines + 16, kDarkGrey, 1); }

void DrawWaiting(const Options& o) {
  DrawGameFrame(game, false);
  DrawPanel(330, 4);
  if (play.linkFailed && o.mode == Mode::Host) {
    DrawFormattedText(36, 340, kYellow, fontMedium, "Cannot listen on UDP port %u (in use?)",
                      static_cast<unsigned>(o.port));
  } else if (play.linkFailed) {
    DrawFormattedText(36, 340, kYellow, fontMedium, "Cannot find the host %.40s",
                      o.joinAddress.c_str());
  } else if (o.mode == Mode::Host) {
    DrawFormattedText(36, 340, kLightGreen, fontMedium, "Waiting for an opponent: UDP port %u",
                      static_cast<unsigned>(o.port));
    for (int32_t i = 0; i < play.addressCount && i < 2; ++i)
      DrawFormattedText(36, 368 + 28 * i, kWhite, fontMedium, "This machine: %s",
                        play.addresses[i]);
  } else {
    DrawFormattedText(36, 340, kLightGreen, fontMedium, "Connecting to %.40s:%u",
                      o.joinAddress.c_str(), static_cast<unsigned>(o.port));
  }
  DrawFormattedText(36, 424, kWhite, fontMedium, "Escape quits");
}

// The panel F1 toggles over the match: ping, input delay, rollback depths, lost and refused
// packets, and the frame advantage.
void DrawOverlay() {
  const OnlineSession& s = play.session;
  const RollbackSession& r = s.rollback;
  DrawPanel(60, 4);
  DrawFormattedText(36, 70, kWhite, fontMedium, "ping %d ms   input delay %d", s.pingMillis,
                    r.inputDelay);
  DrawFormattedText(36, 98, kWhite, fontMedium, "rollback last %d  largest %d", r.lastRollback,
                    r.largestRollback);
  DrawFormattedText(36, 126, kWhite, fontMedium, "lost packets %u  refused %u", s.lostPackets,
                    s.dropped);
  DrawFormattedText(36, 154, kWhite, fontMedium, "frames ahead %d", FrameAdvantage(s));
}

// Hands each replay the rollback session has completed to SaveMatchReplay, then empties the list
// so none is saved twice.
void SaveFinishedMatches() {
  std::vector<Replay>& done = play.session.rollback.finished;
  for (const Replay& r : done) SaveMatchReplay(r, false);
  done.clear();
}

// The session ends in the middle of a match: what both sides confirmed of it
// is kept.
void SaveMatchUnderWay(bool tell) {
  // Completed matches still waiting are saved first, then the recorder's partial match if it is
  // recording.
  SaveFinishedMatches();
  ReplayRecorder& recorder = play.session.rollback.recorder;
  if (!recorder.recording) return;
  SaveMatchReplay(FinishReplay(recorder), tell);
}

// The session is over: say why, keep a dump when the games drifted apart, and
// let go of the connection.
void Finish() {
  // Set first, so from the next pass on OnlineFrame only draws the end text, and LeaveOnline
  // returns at once.
  play.ended = true;
  StopAllBgm();
  // Copied so the reason can be shown without reading the session again; snprintf cuts it to 199
  // characters.
  std::snprintf(play.endText, sizeof play.endText, "%s", OnlineEndText(play.session.end));
  if (play.session.end == OnlineEnd::Desync) {
    // Starts empty, so when no dump is written the stderr line ends right after the reason.
    char path[160] = "";
    const bool written = WriteDesyncDump(play.session, path, sizeof path);
    std::fprintf(stderr, "vqd: %s%s%s\n", play.endText, written ? " State written to " : "",
                 path);
  } else {
    std::fprintf(stderr, "vqd: %s\n", play.endText);
  }
  // Only a desync passes tellPath as true, so only then does stderr say where the partial replay
  // went.
  SaveMatchUnderWay(play.session.end == OnlineEnd::Desync);
  CloseLink(play.link);
}

void PlayOnline(int32_t now) {
  // Each side plays with its first player's controls, R included.
  const PlayerCommand local = CommandsFromSnapshot(inputSnapshot, activeBindings, 0).white;
  // Read before the tick, so a pass that starts or ends a match is drawn as the screen it began
  // on.
  const bool matchFrame = play.session.rollback.state.inMatch == 1;
  FrameEvents events{};
  Outbox out{};
  TickOnline(play.session, local, now, events, out);
  // Whatever the tick queued is sent in the same pass.
  SendOutbox(play.link, out);
  PresentEvents(events);
  DrawGameFrame(play.session.rollback.state, matchFrame);
  if (play.overlay) DrawOverlay();
}
}  // namespace

bool OnlineFrame(const Options& o) {
  // After the end text has shown for 240 passes (about 4 s at 17 ms a pass), this machine plays as
  // two local players.
  if (play.ended && play.endPasses >= kEndMessagePasses) return LocalFrame();
  RefreshInputSnapshot(inputSnapshot);
  // Escape tells the other side goodbye before the program ends.
  if (KeyDownNowOrBefore(inputSnapshot, kQuitKey)) {
    LeaveOnline();
    return false;
  }
  if (KeyPressedNow(inputSnapshot, Dik::F1)) play.overlay = !play.overlay;
  // The session and link open on the first pass; after that, o is read only by the waiting screen.
  if (!play.opened) Open(o);
  if (play.ended) {
    ++play.endPasses;
    DrawGameFrame(game, false);
    DrawPanel(330, 1);
    DrawFormattedText(36, 340, kYellow, fontMedium, "%s", play.endText);
    FlipScreen();
    return true;
  }
  const int32_t now = GetMillis();
  if (!play.linkFailed) PumpLink(play.link, play.session, now);
  if (play.session.phase == OnlinePhase::Playing) {
    PlayOnline(now);
  } else {
    // Before play, the session is still ticked with an empty command so it keeps moving through
    // its phases; its events are neither heard nor drawn.
    FrameEvents unused{};
    Outbox out{};
    TickOnline(play.session, PlayerCommand{}, now, unused, out);
    DrawWaiting(o);
  }
  SaveFinishedMatches();
  // Finish runs on the pass the phase reaches Ended, before that pass's picture is presented.
  if (play.session.phase == OnlinePhase::Ended) Finish();
  FlipScreen();
  return true;
}

void LeaveOnline() {
  // Does nothing before Open, after the session has ended, or when the link has no host.
  if (!play.opened || play.ended || play.link.host == nullptr) return;
  Outbox out{};
  SayGoodbye(play.session, GoodbyeReason::Quit, out);
  SendOutbox(play.link, out);
  CloseLink(play.link);
  // Marked ended so MainLoop's own call after an Escape that already left sends no second goodbye.
  play.ended = true;
  SaveMatchUnderWay(false);
}
