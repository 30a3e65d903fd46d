/*
 * Builds complete reads and copies on top of each stream's own Read and Write. FileStream is a
 * read-only stream over a C file that tracks its own position and size; MemoryStream grows on
 * write. ReadBuffer and CopyFrom compare each request with Remaining before any bytes move.
 */
#include "Streams.h"

#include "Rtl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

void Stream::ReadBuffer(void* buffer, std::size_t count)
{
    // Also raises when Read returns fewer bytes than Remaining promised.
    if (Remaining() < count || Read(buffer, count) != count)
        throw EReadError(Format("Erro de leitura em %s: fim dos dados na posição %llu "
                                "(pedidos %zu bytes, restam %llu)",
                                Name().c_str(), static_cast<unsigned long long>(Position()),
                                count, static_cast<unsigned long long>(Remaining())));
}

void Stream::CopyFrom(Stream& source, std::uint64_t count)
{
    // Checked up front, so a short source writes nothing to this stream.
    if (source.Remaining() < count)
        throw EReadError(Format("Erro de leitura em %s: fim dos dados na posição %llu "
                                "(pedidos %llu bytes, restam %llu)",
                                source.Name().c_str(),
                                static_cast<unsigned long long>(source.Position()),
                                static_cast<unsigned long long>(count),
                                static_cast<unsigned long long>(source.Remaining())));
    std::uint8_t chunk[64 * 1024];
    while (count > 0) {
        // Copying 150000 bytes takes chunks of 65536, 65536, then 18928.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof chunk));
        source.ReadBuffer(chunk, n);
        Write(chunk, n);
        count -= n;
    }
}

FileStream::FileStream(const std::string& path) : FPath(path)
{
    FFile = std::fopen(path.c_str(), "rb");
    if (!FFile)
        throw EFOpenError(Format("Não foi possível abrir o arquivo %s: %s", path.c_str(),
                                 std::strerror(errno)));
    // When the seek or ftell fails, the size stays 0. Remaining is then 0, so every complete read
    // raises.
    if (std::fseek(FFile, 0, SEEK_END) == 0) {
        const long end = std::ftell(FFile);
        FSize = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    std::fseek(FFile, 0, SEEK_SET);
}

FileStream::~FileStream()
{
    if (FFile)
        std::fclose(FFile);
}

std::size_t FileStream::Read(void* buffer, std::size_t count)
{
    const std::size_t n = std::fread(buffer, 1, count, FFile);
    FPosition += n;
    return n;
}

void FileStream::Write(const void*, std::size_t)
{
    throw EReadError(Format("O arquivo %s está aberto só para leitura", FPath.c_str()));
}

void FileStream::SetPosition(std::uint64_t pos)
{
    // The position moves only when the seek succeeds, which keeps it in step with the file.
    if (std::fseek(FFile, static_cast<long>(pos), SEEK_SET) == 0)
        FPosition = pos;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count)
{
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, Remaining()));
    // A position past the end leaves Remaining at 0, so nothing is copied.
    if (n > 0)
        std::memcpy(buffer, FData.data() + FPosition, n);
    FPosition += n;
    return n;
}

void MemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    const auto end = FPosition + count;
    // Writing past the end grows the buffer, and resize zero-fills any gap. Writing 3 bytes at
    // position 10 of a 4-byte buffer gives 13 bytes, with bytes 4..9 zero.
    if (end > FData.size())
        FData.resize(static_cast<std::size_t>(end));
    std::memcpy(FData.data() + FPosition, buffer, count);
    FPosition = end;
}

void MemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}
