#version 300 es
precision highp float;

in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;

uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixV;
uniform mat4 _MatrixVP;
uniform vec4 _MainTex_ST;

out vec2 v_uv;
out vec4 v_color;
out float v_depth;

void main() {
    vec4 world = _ObjectToWorld * vec4(a_position, 1.0);
    gl_Position = _MatrixVP * world;
    v_depth = (_MatrixV * world).z;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
}
