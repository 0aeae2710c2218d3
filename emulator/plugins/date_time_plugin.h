// The phone's date and time plugin: one row of the home screen with the device clock's time in
// large figures and the date below it.
#pragma once

namespace tsemu {

// Makes the plugin creatable under its class identifier for as long as the program runs.
void RegisterDateTimePlugin();

}  // namespace tsemu
