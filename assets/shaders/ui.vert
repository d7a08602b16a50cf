#version 300 es
// Interface quads in screen pixels; the camera's matrix maps them to the viewport.
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 _MatrixVP;
out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = _MatrixVP * vec4(a_position, 1.0);
}
