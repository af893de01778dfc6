/*
 * Logs the unknown-key warning, widening the narrow key for the wide-string logger.
 */
#include "game/registry/RegistryMap.h"

#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

void WarnNotSerializeable(const std::string& key)
{
    Logger::LogWarning(L"Object of type " + WidenBytes(key) + L" not serializeable!");
}
