#pragma once

#include <thread>

// Loads the graphics driver on a worker thread while the main thread builds the interface.
//
// Qt Quick loads the driver when the first window is made (it opens a throwaway GL context to
// learn whether its render thread may use GL), and on a software or LLVM-based driver that
// load is the longest single step of start-up. Started before the interface is built and
// waited for before the window is made, it overlaps that build instead of following it.
//
// Only the OpenGL scene graph on X11 uses it; elsewhere start() does nothing. wait() must
// return before anything makes a window, since the platform's GL set-up is not meant to run
// on two threads at once.
class GraphicsDriverPreload
{
public:
    GraphicsDriverPreload() = default;
    GraphicsDriverPreload(const GraphicsDriverPreload &) = delete;
    GraphicsDriverPreload &operator=(const GraphicsDriverPreload &) = delete;
    ~GraphicsDriverPreload() { wait(); }

    void start();
    void wait();

private:
    std::thread m_thread;
};
