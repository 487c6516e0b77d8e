/*
 * Allocates a D24S8 renderbuffer and clears it to depth 1 and stencil 0 through a framebuffer that
 * lives only for the clear. The draw framebuffer binding read beforehand is bound again
 * afterwards. The destructor deletes the renderbuffer unless Abandon has zeroed its name.
 */
#include "platform/d3d9/GLDepthStencil.h"

#include <epoxy/gl.h>

CGLDepthStencil::CGLDepthStencil(u32 u32Width, u32 u32Height)
{
    glGenRenderbuffers(1, &m_u32Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_u32Renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(u32Width),
                          static_cast<GLsizei>(u32Height));

    // Cleared through a framebuffer of a moment; the caller binds its own
    // target again afterwards.
    GLint s32Framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s32Framebuffer);
    GLuint u32Framebuffer = 0;
    glGenFramebuffers(1, &u32Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, u32Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_u32Renderbuffer);
    // The clear obeys the depth and stencil write masks and the scissor, so these are opened first
    // and stay so afterwards.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
    glDisable(GL_SCISSOR_TEST);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Binding GL_FRAMEBUFFER sets both the read and draw bindings to the saved draw framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(s32Framebuffer));
    glDeleteFramebuffers(1, &u32Framebuffer);
}

CGLDepthStencil::~CGLDepthStencil()
{
    if (m_u32Renderbuffer != 0)
    {
        glDeleteRenderbuffers(1, &m_u32Renderbuffer);
    }
}
