#pragma once
// A linked GL program and the locations of its uniforms, looked up once per name.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

class Program {
public:
    // Compiles and links; on failure logs the compiler's words and leaves the program invalid.
    bool Build(std::string_view name, const std::string& vertex, const std::string& fragment);
    void Release();
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }

    GLint Location(std::string_view uniform);
    void Set(std::string_view uniform, float v);
    void Set(std::string_view uniform, glm::vec2 v);
    void Set(std::string_view uniform, glm::vec3 v);
    void Set(std::string_view uniform, glm::vec4 v);
    void Set(std::string_view uniform, const glm::mat4& m);
    void SetSampler(std::string_view uniform, int unit);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string_view, GLint> locations_;
    std::string name_;
};

}  // namespace engine::gl
