// Byte streams: a read-only file and a growable memory buffer.
// Reads that must be complete (ReadBuffer, CopyFrom) check the bytes left first and
// raise EReadError naming the stream, so a length from a file is never trusted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class Stream {
public:
    virtual ~Stream() = default;
    // Reads up to count bytes; returns how many were read.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t Position() const = 0;
    virtual void SetPosition(std::uint64_t pos) = 0;
    virtual std::uint64_t Size() const = 0;
    virtual std::string Name() const = 0;

    std::uint64_t Remaining() const { return Size() > Position() ? Size() - Position() : 0; }
    // Reads exactly count bytes or raises EReadError.
    void ReadBuffer(void* buffer, std::size_t count);
    // Appends exactly count bytes of source (from its position) or raises EReadError.
    void CopyFrom(Stream& source, std::uint64_t count);
};

class FileStream final : public Stream {
public:
    // Opens path for reading; raises EFOpenError when it cannot.
    explicit FileStream(const std::string& path);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t Position() const override { return FPosition; }
    void SetPosition(std::uint64_t pos) override;
    std::uint64_t Size() const override { return FSize; }
    std::string Name() const override { return FPath; }

private:
    std::string FPath;
    std::FILE* FFile = nullptr;
    std::uint64_t FSize = 0;
    std::uint64_t FPosition = 0;
};

class MemoryStream final : public Stream {
public:
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t Position() const override { return FPosition; }
    void SetPosition(std::uint64_t pos) override { FPosition = pos; }
    std::uint64_t Size() const override { return FData.size(); }
    std::string Name() const override { return "memória"; }

    // Empties the stream (size and position 0).
    void Clear();
    const std::vector<std::uint8_t>& Data() const { return FData; }

private:
    std::vector<std::uint8_t> FData;
    std::uint64_t FPosition = 0;
};
