#pragma once
#include <chrono>

// SIGTERM and SIGINT end the program within a bounded time, whatever its
// main thread is doing. A signal asks the frame loop to quit (an SDL_QUIT
// event, as SDL's own handler would), so a main thread that answers shuts
// down in order; one that has not ended when the grace time is over (a draw
// that a pixel shader keeps busy for minutes cannot be interrupted) is ended
// by the signal itself, as if no handler were installed. A second signal
// ends it at once. Once the process exits, it is ending: the deadline stops.
class TerminationDeadline final
{
public:
    // Once, first thing in main, before SDL is started (SDL leaves a handler
    // that is there alone). A second call changes nothing.
    static void Install(std::chrono::milliseconds grace);
};
