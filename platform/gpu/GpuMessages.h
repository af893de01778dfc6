#pragma once

// Where the GPU layer says why it refused a call: one line per reason, each
// reason said once per device (calls without a device share one record).
// Standard error unless a handler is installed.
using GpuMessageHandler = void (*)(const char* message);

// Installs a handler while it lives; the one it replaced comes back after.
class GpuScopedMessageHandler
{
public:
    explicit GpuScopedMessageHandler(GpuMessageHandler handler);
    ~GpuScopedMessageHandler();
    GpuScopedMessageHandler(const GpuScopedMessageHandler&) = delete;
    GpuScopedMessageHandler& operator=(const GpuScopedMessageHandler&) = delete;

private:
    GpuMessageHandler m_Previous;
};
