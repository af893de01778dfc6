#include "platform/effects/EffectCompilerServer.h"

#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCompiler.h"
#include "platform/effects/EffectCompilerChannel.h"

int EffectCompilerServer::Serve(int fd)
{
    for (;;)
    {
        std::uint32_t kind = 0;
        std::string payload;
        if (EffectCompilerChannel::Receive(fd, kind, payload, -1) != EffectCompilerChannel::Status::Ok)
            return 0;
        if (kind != EffectCompilerChannel::Request)
            return 1;
        ArchiveReader request(payload);
        const std::string name = request.Str();
        const std::string source = request.Str();
        if (!request.Ok() || !request.AtEnd())
            return 1;

        bool sent = true;
        auto progress =
            [&](const std::string& technique, const std::string& pass, FxStage stage, const std::string& entry)
        {
            ArchiveWriter w;
            w.Str(technique);
            w.Str(pass);
            w.U32(static_cast<std::uint32_t>(stage));
            w.Str(entry);
            sent = sent && EffectCompilerChannel::Send(fd, EffectCompilerChannel::Progress, w.Bytes());
        };
        CompiledEffect compiled;
        std::string errors;
        const bool ok = EffectCompiler::Compile(source, name, compiled, errors, progress);
        ArchiveWriter result;
        result.Bool(ok);
        result.Str(errors);
        result.Str(ok ? EffectArchive::Write(compiled) : std::string());
        if (!sent || !EffectCompilerChannel::Send(fd, EffectCompilerChannel::Result, result.Bytes()))
            return 0;
    }
}
