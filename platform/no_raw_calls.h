// Given first to every file above platform/ and host/ (the build's -include): the C and
// POSIX calls that name a file, work on a raw descriptor or start, end or inspect the
// process are marked deprecated there, and the build makes their use an error. The diary
// goes through the DOS layer (platform/dos.h) instead: dos::open, dos::read_file,
// dos::write_file_atomic, dos::remove_file, dos::exit_program and the rest.
//
// The marks come before the C library's own declarations, which then keep them.
#pragma once

#include <stddef.h>
#include <sys/types.h>

#include <bits/types/FILE.h>

#define MB_RAW(what) [[deprecated("not above platform/: " what)]]
#define MB_NOEXCEPT noexcept(true)

struct stat;
struct dirent;
struct utimbuf;
struct timeval;
struct statvfs;
typedef struct __dirstream DIR;

extern "C" {
// naming files and directories
MB_RAW("dos::open") FILE* fopen(const char*, const char*);
MB_RAW("dos::open") FILE* freopen(const char*, const char*, FILE*);
MB_RAW("dos::open") int open(const char*, int, ...);
MB_RAW("dos::open") int openat(int, const char*, int, ...);
MB_RAW("dos::open") int creat(const char*, mode_t);
MB_RAW("dos::remove_file") int remove(const char*) MB_NOEXCEPT;
MB_RAW("dos::remove_file") int unlink(const char*) MB_NOEXCEPT;
MB_RAW("dos::remove_file") int unlinkat(int, const char*, int) MB_NOEXCEPT;
MB_RAW("dos::remove_file") int rmdir(const char*) MB_NOEXCEPT;
MB_RAW("dos::rename_file") int rename(const char*, const char*) MB_NOEXCEPT;
MB_RAW("dos::rename_file") int renameat(int, const char*, int, const char*) MB_NOEXCEPT;
MB_RAW("dos::make_dirs") int mkdir(const char*, mode_t) MB_NOEXCEPT;
MB_RAW("dos::make_dirs") int mkdirat(int, const char*, mode_t) MB_NOEXCEPT;
MB_RAW("dos::change_dir") int chdir(const char*) MB_NOEXCEPT;
MB_RAW("dos::change_dir") int fchdir(int) MB_NOEXCEPT;
MB_RAW("dos::current_dir") char* getcwd(char*, size_t) MB_NOEXCEPT;
MB_RAW("dos::status") int stat(const char*, struct stat*) MB_NOEXCEPT;
MB_RAW("dos::status") int lstat(const char*, struct stat*) MB_NOEXCEPT;
MB_RAW("dos::status") int fstatat(int, const char*, struct stat*, int) MB_NOEXCEPT;
MB_RAW("dos::status") int access(const char*, int) MB_NOEXCEPT;
MB_RAW("dos::status") int faccessat(int, const char*, int, int) MB_NOEXCEPT;
MB_RAW("dos::list_dir") DIR* opendir(const char*);
MB_RAW("dos::list_dir") DIR* fdopendir(int);
MB_RAW("dos::list_dir") struct dirent* readdir(DIR*);
MB_RAW("dos::list_dir") int closedir(DIR*);
MB_RAW("dos::resolve") char* realpath(const char*, char*) MB_NOEXCEPT;
MB_RAW("dos::write_file_atomic") int truncate(const char*, off_t) MB_NOEXCEPT;
MB_RAW("dos::make_private_dir") int chmod(const char*, mode_t) MB_NOEXCEPT;
MB_RAW("the DOS layer") int chown(const char*, uid_t, gid_t) MB_NOEXCEPT;
MB_RAW("the DOS layer") int link(const char*, const char*) MB_NOEXCEPT;
MB_RAW("the DOS layer") int symlink(const char*, const char*) MB_NOEXCEPT;
MB_RAW("the DOS layer") ssize_t readlink(const char*, char*, size_t) MB_NOEXCEPT;
MB_RAW("dos::create_temp") int mkstemp(char*);
MB_RAW("dos::create_temp") char* mkdtemp(char*) MB_NOEXCEPT;
MB_RAW("dos::create_temp") FILE* tmpfile(void);
MB_RAW("dos::create_temp") char* tmpnam(char*) MB_NOEXCEPT;
MB_RAW("the DOS layer") int utime(const char*, const struct utimbuf*) MB_NOEXCEPT;
MB_RAW("the DOS layer") int utimes(const char*, const struct timeval*) MB_NOEXCEPT;
MB_RAW("the DOS layer") int statvfs(const char*, struct statvfs*) MB_NOEXCEPT;
// raw file descriptors
MB_RAW("a stream of dos::open") ssize_t read(int, void*, size_t);
MB_RAW("a stream of dos::open") ssize_t write(int, const void*, size_t);
MB_RAW("a stream of dos::open") int close(int);
MB_RAW("a stream of dos::open") off_t lseek(int, off_t, int) MB_NOEXCEPT;
MB_RAW("dos::AtomicFile") int fsync(int);
MB_RAW("dos::AtomicFile") int fdatasync(int);
MB_RAW("dos::status") int fstat(int, struct stat*) MB_NOEXCEPT;
MB_RAW("the DOS layer") int ftruncate(int, off_t) MB_NOEXCEPT;
MB_RAW("the DOS layer") int dup(int) MB_NOEXCEPT;
MB_RAW("the DOS layer") int dup2(int, int) MB_NOEXCEPT;
MB_RAW("the DOS layer") int pipe(int*) MB_NOEXCEPT;
MB_RAW("the DOS layer") int fcntl(int, int, ...);
MB_RAW("the DOS layer") int ioctl(int, unsigned long, ...) MB_NOEXCEPT;
MB_RAW("the DOS layer") int flock(int, int) MB_NOEXCEPT;
MB_RAW("the DOS layer") int fileno(FILE*) MB_NOEXCEPT;
// the process
MB_RAW("no commands are run") int system(const char*);
MB_RAW("no commands are run") FILE* popen(const char*, const char*);
MB_RAW("no commands are run") int pclose(FILE*);
MB_RAW("no processes are started") pid_t fork(void) MB_NOEXCEPT;
MB_RAW("no processes are started") pid_t vfork(void) MB_NOEXCEPT;
MB_RAW("no commands are run") int execl(const char*, const char*, ...) MB_NOEXCEPT;
MB_RAW("no commands are run") int execle(const char*, const char*, ...) MB_NOEXCEPT;
MB_RAW("no commands are run") int execlp(const char*, const char*, ...) MB_NOEXCEPT;
MB_RAW("no commands are run") int execv(const char*, char* const*) MB_NOEXCEPT;
MB_RAW("no commands are run") int execve(const char*, char* const*, char* const*) MB_NOEXCEPT;
MB_RAW("no commands are run") int execvp(const char*, char* const*) MB_NOEXCEPT;
MB_RAW("dos::exit_program") [[noreturn]] void exit(int) MB_NOEXCEPT;
MB_RAW("dos::exit_program") [[noreturn]] void _exit(int);
MB_RAW("dos::exit_program") [[noreturn]] void _Exit(int) MB_NOEXCEPT;
MB_RAW("dos::exit_program") [[noreturn]] void quick_exit(int) MB_NOEXCEPT;
MB_RAW("dos::exit_program") [[noreturn]] void abort(void) MB_NOEXCEPT;
MB_RAW("the host") int kill(pid_t, int) MB_NOEXCEPT;
MB_RAW("the host") int raise(int) MB_NOEXCEPT;
MB_RAW("the host or a setting") char* getenv(const char*) MB_NOEXCEPT;
MB_RAW("the host or a setting") int setenv(const char*, const char*, int) MB_NOEXCEPT;
MB_RAW("the host or a setting") int putenv(char*) MB_NOEXCEPT;
MB_RAW("the host") mode_t umask(mode_t) MB_NOEXCEPT;
}

#undef MB_RAW
#undef MB_NOEXCEPT
