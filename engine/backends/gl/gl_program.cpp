/*
 * Turns a vertex and a fragment source into one linked GL program and feeds its uniforms. Building
 * first releases what was held, and only a successful link gives the object an id. The setters
 * find locations through a cache and write to whichever program is in use, so glUseProgram must
 * come before them.
 */
#include "engine/backends/gl/gl_program.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/log.hpp"

namespace engine::gl {

namespace {
// Returns 0 on failure, with the log already written and the shader object deleted, so the caller
// has nothing to free for that stage.
GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Error: the " + std::string(name) +
                   (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + std::string(log.data()));
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

bool Program::Build(std::string_view name, const std::string& vertex, const std::string& fragment) {
    Release();
    name_ = name;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    // Checked only after both stages have compiled, so one build logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so this only marks them: GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("Error: the " + name_ + " shader does not link: " + std::string(log.data()));
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

void Program::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Locations belong to one linked program; kept over a rebuild they could point at other
    // uniforms.
    locations_.clear();
}

GLint Program::Location(std::string_view uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // Uniform names are literals that live as long as the program, so the view stays valid.
    GLint loc = glGetUniformLocation(id_, std::string(uniform).c_str());
    // A missing uniform is cached too, as -1, and the setters then skip it.
    locations_.emplace(uniform, loc);
    return loc;
}

void Program::Set(std::string_view u, float v) {
    if (GLint l = Location(u); l >= 0) glUniform1f(l, v);
}
void Program::Set(std::string_view u, glm::vec2 v) {
    if (GLint l = Location(u); l >= 0) glUniform2f(l, v.x, v.y);
}
void Program::Set(std::string_view u, glm::vec3 v) {
    if (GLint l = Location(u); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void Program::Set(std::string_view u, glm::vec4 v) {
    if (GLint l = Location(u); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void Program::Set(std::string_view u, const glm::mat4& m) {
    if (GLint l = Location(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
// Takes the unit's index, 0 for GL_TEXTURE0, not the GL enum.
void Program::SetSampler(std::string_view u, int unit) {
    if (GLint l = Location(u); l >= 0) glUniform1i(l, unit);
}

}  // namespace engine::gl
