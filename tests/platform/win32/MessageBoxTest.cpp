#include "platform/win32/MessageBox.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A captured stderr (a pipe or a file) means nobody is there to close a box.
TEST(MessageBoxTest, ABoxIsShownOnlyWhereSomeoneMayWatch)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_FALSE(CanShowMessageBox(pipeEnds[1]));
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    CTempDir dir;
    const int file = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    EXPECT_FALSE(CanShowMessageBox(file));
    close(file);

    const int null = open("/dev/null", O_WRONLY);
    ASSERT_GE(null, 0);
    EXPECT_TRUE(CanShowMessageBox(null));
    close(null);

    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    EXPECT_TRUE(CanShowMessageBox(sockets[0]));
    close(sockets[0]);
    close(sockets[1]);

    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal >= 0)
    {
        EXPECT_TRUE(CanShowMessageBox(terminal));
        close(terminal);
    }
}

TEST(MessageBoxTest, ACapturedRunGetsOkWithoutABox)
{
    // The test runner captures stderr, so this returns at once.
    if (CanShowMessageBox(STDERR_FILENO))
    {
        GTEST_SKIP() << "stderr is not captured here";
    }
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL | MB_ICONHAND), IDOK);
}
} // namespace
