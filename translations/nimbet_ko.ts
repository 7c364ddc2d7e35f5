<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Nimbet（托盘插件）</source>
        <translation>Nimbet (독 플러그인)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Nimbet 정보</translation>
    </message>
    <message>
        <source>版本号：20220902</source>
        <translation>버전 20220902</translation>
    </message>
    <message>
        <source>gitee主页</source>
        <translation>Gitee</translation>
    </message>
    <message>
        <source>github主页</source>
        <translation>GitHub</translation>
    </message>
    <message>
        <source>作者：%1</source>
        <translation>제작자: %1</translation>
    </message>
    <message>
        <source>个人博客</source>
        <translation>블로그</translation>
    </message>
</context>
<context>
    <name>NimbetPlugin</name>
    <message>
        <source>监视器</source>
        <translation>모니터</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>打开系统监视器</source>
        <translation>시스템 모니터 열기</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>정보</translation>
    </message>
</context>
<context>
    <name>pluginSettingDialog</name>
    <message>
        <source>颜色对话框</source>
        <translation>색 선택</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>선택…</translation>
    </message>
    <message>
        <source>系统监控插件设置</source>
        <translation>시스템 모니터 플러그인 설정</translation>
    </message>
    <message>
        <source>px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>控件间隔：</source>
        <translation>간격:</translation>
    </message>
    <message>
        <source>显示CPU、内存</source>
        <translation>CPU, 메모리</translation>
    </message>
    <message>
        <source>显示网速</source>
        <translation>네트워크 속도</translation>
    </message>
    <message>
        <source>显示CPU、内存和网速</source>
        <translation>CPU, 메모리, 네트워크</translation>
    </message>
    <message>
        <source>显示内容设置：</source>
        <translation>표시 내용:</translation>
    </message>
    <message>
        <source>CPU自定义文字：</source>
        <translation>CPU 문구:</translation>
    </message>
    <message>
        <source>CPU：</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>MEM：</source>
        <translation>MEM:</translation>
    </message>
    <message>
        <source>内存自定义文字：</source>
        <translation>메모리 문구:</translation>
    </message>
    <message>
        <source>▾</source>
        <translation>▾</translation>
    </message>
    <message>
        <source>上传网速自定义文字：</source>
        <translation>업로드 문구:</translation>
    </message>
    <message>
        <source>下载网速自定义文字：</source>
        <translation>다운로드 문구:</translation>
    </message>
    <message>
        <source>▴</source>
        <translation>▴</translation>
    </message>
    <message>
        <source>字体颜色：</source>
        <translation>글자색:</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>흰색</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>검은색</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>시스템</translation>
    </message>
    <message>
        <source>字体大小：</source>
        <translation>크기:</translation>
    </message>
    <message>
        <source>文字模式设置</source>
        <translation>텍스트 모드</translation>
    </message>
    <message>
        <source>CPU显示设置</source>
        <translation>CPU 차트</translation>
    </message>
    <message>
        <source>工作颜色</source>
        <translation>부하 색</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>테두리</translation>
    </message>
    <message>
        <source>%</source>
        <translation> px</translation>
    </message>
    <message>
        <source>边框圆角</source>
        <translation>모서리</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>배경</translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation>너비</translation>
    </message>
    <message>
        <source>显示高度</source>
        <translation>높이</translation>
    </message>
    <message>
        <source>CPU图表</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存显示设置</source>
        <translation>메모리 차트</translation>
    </message>
    <message>
        <source>使用颜色</source>
        <translation>사용 중 색</translation>
    </message>
    <message>
        <source>内存图表</source>
        <translation>메모리</translation>
    </message>
    <message>
        <source>网络显示设置</source>
        <translation>네트워크 차트</translation>
    </message>
    <message>
        <source>上传封顶流量值</source>
        <translation>업로드 상한:</translation>
    </message>
    <message>
        <source>KB</source>
        <translation> KB/s</translation>
    </message>
    <message>
        <source>上传颜色</source>
        <translation>업로드</translation>
    </message>
    <message>
        <source>下载封顶流量值</source>
        <translation>다운로드 상한:</translation>
    </message>
    <message>
        <source>下载颜色</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>网络图表</source>
        <translation>네트워크</translation>
    </message>
    <message>
        <source>显示图表</source>
        <translation>표시할 차트</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>통신량</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>메모리</translation>
    </message>
    <message>
        <source>图表模式设置</source>
        <translation>차트 모드</translation>
    </message>
    <message>
        <source>使用图表模式 </source>
        <translation>차트 모드</translation>
    </message>
    <message>
        <source>更新间隔：</source>
        <translation>갱신 간격:</translation>
    </message>
    <message>
        <source>ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>气泡电池信息：</source>
        <translation>배터리 정보:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>켬</translation>
    </message>
    <message>
        <source>px</source>
        <comment>font size in points</comment>
        <translation> pt</translation>
    </message>
    <message>
        <source>刻度方式</source>
        <translation>눈금</translation>
    </message>
    <message>
        <source>固定封顶值</source>
        <translation>고정 상한</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>网络接口：</source>
        <translation>인터페이스:</translation>
    </message>
    <message>
        <source>全部（除lo）</source>
        <translation>lo 외 전부</translation>
    </message>
    <message>
        <source>仅物理接口</source>
        <translation>물리만</translation>
    </message>
    <message>
        <source>指定接口</source>
        <translation>이름으로 지정</translation>
    </message>
    <message>
        <source>接口名称：</source>
        <translation>이름:</translation>
    </message>
</context>
</TS>
