/*
 * Builds the JSON state that ServedPhone::Publish sends with each picture. It starts from the
 * phone's own report, adds figures read from the session, clock, device, launches and registry,
 * then moves over what is left of the report. Publish compares the dumped text with the last one,
 * so a change in any field, even a clock second, makes a new version.
 */
#include "emulator/serve/served_state.h"

#include <cstdio>
#include <string>

#include "emulator/run/state_report.h"
#include "emulator/serve/band_groups.h"
#include "emulator/serve/usage_report.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace tsemu {

namespace {

using json = nlohmann::ordered_json;

std::string ClockText(const platform::clock::LocalTime& time) {
  char text[32];
  // Zero-padded to a fixed width: five past nine on 7 March 2024 gives "2024-03-07T09:05:00".
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

// The front window's two labels, "" where it has none.
json SoftKeysOf(const json& windows) {
  json labels = json::array({"", ""});
  if (windows.empty() || !windows.front().contains("softkeys")) return labels;
  const json& softkeys = windows.front()["softkeys"];
  // A lone label "Menu" gives ["Menu", ""]; a third would be dropped.
  for (size_t side = 0; side < 2 && side < softkeys.size(); ++side) labels[side] = softkeys[side];
  return labels;
}

json LaunchedNewestFirst() {
  const std::vector<platform::shell::Launch> launched = platform::shell::Launched();
  json list = json::array();
  for (auto launch = launched.rbegin(); launch != launched.rend(); ++launch) {
    list.push_back({{"file", platform::text::ToUtf8(launch->program)},
                    {"args", platform::text::ToUtf8(launch->args)}});
  }
  return list;
}

}  // namespace

json ServedStateOf(Phone& phone, uint64_t frame, const PhoneSession& session) {
  json report = StateOf(phone);
  const json windows = report.value("windows", json::array());
  // This refers into the report, so it must be used before the loop below moves the report's
  // values out.
  const json& plugins = report["home"]["plugins"];
  json state = {{"frame", frame},
                {"requestsDone", session.RequestsTaken()},
                {"startCommand", session.StartCommand()},
                {"screen", report["screen"]},
                {"power", phone.PoweredOn() ? "on" : "off"},
                {"softkeys", SoftKeysOf(windows)},
                {"clock", ClockText(platform::clock::GetLocalTime())},
                {"card", platform::device::Current().cardInserted ? "in" : "out"},
                {"launched", LaunchedNewestFirst()},
                {"usage", UsageReport(BandGroupsOf(plugins))}};
  // Whatever else the report tells, but not its drawing: the page has the picture.
  for (auto& [name, value] : report.items()) {
    // A name set above, such as "screen", keeps that value.
    if (name != "frame" && !state.contains(name)) state[name] = std::move(value);
  }
  return state;
}

}  // namespace tsemu
