#pragma once
// The page the browser build runs in: its size, its visibility, the saved files on
// IndexedDB and the hidden text input that brings up a phone's keyboard.
#include <cstdint>
#include <functional>
#include <string>

namespace eng::web {

// The page's size in CSS pixels.
void pageSize(int& width, int& height);
// The page's safe-area insets (CSS env(safe-area-inset-*)) in CSS pixels.
void safeArea(float& left, float& top, float& right, float& bottom);
// Called when the game goes to the background (the tab hidden, or the phone held upright
// behind the page's hint to turn it) and when it comes back; at once when the page is
// upright already. Null stops it.
void onBackground(std::function<void(bool hidden, bool upright)> changed);
// Copies the saved-files folder to IndexedDB at once, whole; a save asked for while one
// runs lands after it. A hidden or closing tab commits the store and saves by itself.
void saveFiles();
// Shows or hides the phone's keyboard (the page's hidden text input takes the focus).
void showKeyboard(bool show);
// Hands what was typed on the phone's keyboard to SDL as text and key events; called
// before the events are read; a key's release, and the key after it, wait until an
// interface frame has seen the press, as the interface expects.
void pumpKeyboard();
// The interface has started a frame: it has read the keys handed to it so far.
void interfaceFrame();
// Whether the files the page fetches after the start (what the match needs) are in; while
// they are not, the page shows that the game is loading them.
bool laterFilesReady();
// The page learns how many frames have run (tests wait for a frame).
void framesRun(int64_t frames);
// The page learns that the run is over and with which exit status.
void runEnded(int status);

}  // namespace eng::web
