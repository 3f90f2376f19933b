// The boxes the game opens for the person whose side the driver plays: nobody sits at the screen,
// so the driver answers them as a player would, the message box with its OK and the question box
// with its No (the answer the game gives where the box cannot open), and names each box on the
// standard error.
#pragma once

namespace dv3sim {

// Presses the answer of the message box or question box on top of the windows, once: the event
// waits in the queue for the window's loop (a modal box's own loop takes it at once). False when
// no such box is on top, or its answer waits already.
bool answerBoxOnTop();

// Answers every box open now, top first, and hands each answer to its box: for the boxes that
// do not wait in a loop of their own (a question asked at a turn's start).
void answerOpenBoxes();

} // namespace dv3sim
